// Writes a history file; see status_store/history_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history_writer/data_file_writer.h"
#include "platform/error.h"
#include "status_store/history_format.h"

namespace zrbond::standin {

struct HistoryField {
  std::string name;
  char type = 'A';
  uint32_t attribs = 0;
  uint32_t attribs_ex = 0;
  int16_t replaces = kReplacesNone;  // for the second table
};

// A text in its stored form, with kHistoryLineBreak for each CR LF or LF.
std::string HistoryText(std::string_view text);

class HistoryWriter {
 public:
  // `replacements` is the second descriptor table.
  explicit HistoryWriter(const std::vector<HistoryField>& fields, const std::vector<HistoryField>& replacements = {},
                         DataFileOptions options = {});

  // `number` is kFirstHistoryRecord or more. There is one value for each field, stored as it stands.
  void Add(int32_t number, const std::vector<std::string>& values);

  platform::Error Write(std::string_view path) const { return file_.Write(path); }
  DataFileWriter& file() { return file_; }

 private:
  DataFileWriter file_;
};

}  // namespace zrbond::standin
