// Opening files the way the library's file formats expect, and making folders. Paths are UTF-8 unless typed otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file.h"
#include "runtime/errors/error_numbers.h"

namespace zrbond {

// Opens a file that others may still read, in one of the modes kRead to kReadWrite. Opening for reading also succeeds
// while somebody else is writing. 0, or kRuntimeFailed with `file` closed and the reason in *error, when that is given.
int32_t ZRUTOpenFile(std::string_view path, platform::OpenMode mode, platform::File* file,
                     platform::Error* error = nullptr);
int32_t ZRUTOpenFileW(std::u16string_view path, platform::OpenMode mode, platform::File* file,
                      platform::Error* error = nullptr);

// Both answer 0 or kRuntimeFailed. The text is written without a NUL.
int32_t ZRUTWriteString(std::string_view text, const platform::FileView& file);
int32_t ZRUTCloseFile(platform::File* file);

// Makes every missing folder of the path. 0 when the folder exists afterwards, kRuntimeFailed for null, else
// kRuntimeFolderNotCreated.
int32_t ZRUTCreateDirectoryPath(const char* path);

}  // namespace zrbond
