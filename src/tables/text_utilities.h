// Small conversions and file helpers of the table text formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "platform/file.h"
#include "runtime/files/files.h"
#include "tables/table_errors.h"

namespace zrbond {

// Decimal for radix 10, lower-case two's-complement hexadecimal for 16, and empty for any other.
std::string IntToText(int32_t value, int radix);

// Both take blanks and tabs, a sign, and (the second) an optional "0x"; the text ends at a NUL. No character is refused
// ("1a" is decimal 59) and overflow wraps around: connectors' tables may rely on that.
int32_t TextToInt(std::string_view text);
int32_t HexTextToInt(std::string_view text);

// Removes the white space at the start of a NUL-terminated text.
void TrimLeadingSpaceMb(char* text);

// Negative, 0 or positive, as `a` sorts before, with or after `b`.
int MbsCompare(std::string_view a, std::string_view b);

// Whether a path's attributes could be read; kNoFileAttributes is 7000 wherever the number is shown.
enum class [[nodiscard]] FileAttributesError : int32_t { kOk = 0, kNoFileAttributes = 7000 };
constexpr bool IsFailure(FileAttributesError error) { return error != FileAttributesError::kOk; }

// kOk, or kNoFileAttributes with the output unchanged when the path does not exist or cannot be examined.
FileAttributesError GetFileAttributesWide(std::u16string_view path, uint32_t* attributes);
FileAttributesError GetFileAttributesUtf8(const std::string& path, uint32_t* attributes);

// An open text file with the buffer that its lines are read through. A Ctrl-Z ends it.
class LineFile {
 public:
  explicit LineFile(platform::File file) : file_(std::move(file)) {}

  // Whether it was a read error that ended the file.
  bool failed() const { return failed_; }
  // As ZRUTCloseFile.
  RuntimeError Close() { return ZRUTCloseFile(&file_); }

 private:
  friend char* ReadFileLine(std::span<char> buffer, LineFile& file);

  // False at the end of the file.
  bool HasMore();

  platform::File file_;
  Bytes buffer_;
  size_t position_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

// Puts the next line, with its LF and a NUL, into `buffer` and returns it; null at the end of the file. A line that
// does not fit comes in pieces.
char* ReadFileLine(std::span<char> buffer, LineFile& file);

}  // namespace zrbond
