// What the parser of table text pulls its lines from. The text travels in four carriers (a plain file, a resource
// script, a module's resource and memory), which differ only in how they store a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/table_errors.h"

namespace zrbond {

// A longer line arrives in pieces.
inline constexpr size_t kMaxTableLine = 3071;

class TableLineSource {
 public:
  virtual ~TableLineSource() = default;

  // The value of the next "KEY=value" line, if it answers `key`. A line that does not stays for the next question.
  // Comments and blank lines are passed over.
  std::optional<std::string> Take(std::string_view key);

  // kTableIoFailed when a read error ended the text early. The destructor closes too, but tells nothing.
  virtual TableError Close() { return kTableOk; }

 private:
  // The next line, with or without its line end; none at the end of the text.
  virtual std::optional<std::string> ReadLine() = 0;

  std::optional<std::string> ReadRecordLine();

  std::optional<std::string> pending_;
};

}  // namespace zrbond
