// The library's settings. They are kept by the logging library when it is installed and offers that, else in the option
// file "zroptcfg.cfg" beside the log. All texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace zrbond {

// An option that is missing or empty is written back with `default_value`, so that the file shows what can be set. One
// that is not a number reads as 0.
int32_t ZRUTGetConfigInt(const char* section, const char* key, int32_t default_value);

// False when the option could not be stored.
bool ZRUTSetConfigInt(const char* section, const char* key, int32_t value);
bool ZRUTSetConfigString(const char* section, const char* key, const char* text);

std::string ZRUTGetOptionFilePath();

// Moves the logging library's option file and log to `folder`. Does nothing for null, or without that library.
void ZRUTSetConfigFolder(const char* folder);

// Reads a value of any profile-format file into `buffer`, cut to `size` - 1 bytes, and returns its length.
int32_t ZRUTGetProfileString(const char* section, const char* key, const char* default_text, char* buffer, int32_t size,
                             const char* file);

// Writes a value of any profile-format file. A new file is UTF-16, so that it can hold any text.
bool ZRUTWriteProfileString(const char* section, const char* key, const char* text, const char* file);

}  // namespace zrbond
