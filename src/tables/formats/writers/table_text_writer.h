// The writer of table text, the form that the text reader reads back line for line (see text/table_text_parser.h).
//
// Texts go out in the ANSI code page of the thread's locale, as a file of table text is read from it. The format has no
// escapes, so a text that would shift or break its line (a comma among the values of a line, a line break anywhere, a
// field without a type) refuses its block with kTableBadText, rather than be written so that it reads back wrong.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "tables/table_database.h"
#include "tables/table_log.h"
#include "tables/whole_records.h"

namespace zrbond {

// The first version that each block or line appears in.
inline constexpr int kTextVersionWithSectionIds = 3;
inline constexpr int kTextVersionWithExtensions = 4;

// Builds the text of one dump in memory. The lines end in CR LF.
class TableTextWriter {
 public:
  TableTextWriter(int version, TableLogFn log) : version_(version), log_(std::move(log)) {}

  // The first line, naming the file that the text goes to.
  void Begin(std::string_view file_name);
  // Writes the header comments and the blocks. A block that fails ends the text with an "## Error" line, whose code
  // is returned: kTableBadText, or the error of reading a record.
  TableError Dump(TableDatabase& tables);
  // The last line.
  void Finish();

  const std::string& text() const { return text_; }

 private:
  struct CachedSystem {
    std::string name;
    std::vector<std::pair<int, std::string>> sections;  // id and name of the first ones
  };

  TableError DumpSystems(TableDatabase& tables);
  TableError DumpFieldLists(TableDatabase& tables);
  TableError DumpFieldMaps(TableDatabase& tables);
  TableError DumpCharMaps(TableDatabase& tables);
  void DumpTableBlock(const TableDatabase& tables);

  TableError DumpFieldList(TableDatabase& tables, int index);
  void WarnAboutSlot(TableDatabase& tables, int index, const FieldList& list);
  std::string MapComment(const MapConfigRecord& config);
  std::string_view SectionName(int system, int section_id, std::string_view side);

  // Text from a record, converted to the code page. Text that is no UTF-8 stays as stored.
  std::string Ansi(std::string_view text) const;
  void Line(std::string_view line);
  // Reports and writes a warning.
  void Warn(int level, const std::string& warning);
  void Separator();
  void BlockStart(std::string_view type, size_t count);

  int version_;
  TableLogFn log_;
  platform::CodePage code_page_ = platform::CodePage::OfThread();
  std::string text_;
  std::array<uint32_t, 8> enabled_products_{};
  std::map<int, CachedSystem> names_;  // by system id, for the comments of the map block
};

// Writes the table text of a whole tables file. 0; kTableNotCreated when the file cannot be created; kTableIoFailed
// when it cannot be written or closed; or the error of the dump, after which the file ends with its "## Error" line.
TableError WriteTextTable(TableDatabase& tables, const std::string& path, int version, const TableLogFn& log);

}  // namespace zrbond
