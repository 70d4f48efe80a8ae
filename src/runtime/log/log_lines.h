// The lines of a log file, each with its line end. Long texts are cut, and a null text counts as empty.
#pragma once

#include <cstdint>
#include <string>

namespace zrbond {

std::string ErrorLine(const char* source, int32_t line, int32_t category, int32_t code);
std::string HexErrorLine(const char* source, int32_t line, int32_t category, int32_t code);
std::string TextErrorLine(const char* source, int32_t line, const char* text, int32_t code);
std::string ValueErrorLine(const char* source, int32_t line, const char* text, int32_t value, int32_t code);

std::string TraceLine(const char* text);
std::string PlainTraceLine(const char* text);
std::string PlacedTraceLine(const char* source, int32_t line, const char* text);

// What the logger writes about itself.
std::string BannerLines();
std::string RetriesNote(int32_t retries);
std::string LostWritesNote(int32_t lost_writes);

}  // namespace zrbond
