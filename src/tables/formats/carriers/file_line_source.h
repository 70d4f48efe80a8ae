// What the two carriers that are files have in common.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text.h"
#include "tables/formats/carriers/line_source.h"
#include "tables/table_log.h"
#include "tables/text_utilities.h"

namespace zrbond {

// A file of lines in the ANSI code page of the thread's locale.
class FileLineSource : public TableLineSource {
 public:
  FileLineSource(std::string path, TableLogFn log) : path_(std::move(path)), log_(std::move(log)) {}

  // Reports a file that is missing or cannot be opened, and returns kTableNotOpened for it.
  TableError Open();
  TableError Close() override;

 protected:
  // The next line as it is stored, with its line end.
  std::optional<std::string> ReadStoredLine();
  // Cut to kMaxTableLine in whole characters.
  std::string ToUtf8(std::string_view line) const;

  const platform::CodePage& code_page() const { return code_page_; }
  const TableLogFn& log() const { return log_; }

 private:
  std::string path_;
  TableLogFn log_;
  platform::CodePage code_page_ = platform::CodePage::OfThread();
  LineFile file_{platform::File()};
};

}  // namespace zrbond
