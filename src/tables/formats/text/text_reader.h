// The state of one read of table text, and the questions that the record readers ask of it.
//
// The first fault in the text refuses it. From then on no more lines are read and nothing more is reported,
// so a record reader goes straight through its values and looks at refused() once, before it stores the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tables/formats/carriers/line_source.h"
#include "tables/formats/text/text_values.h"
#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// The versions of table text that brought a change.
inline constexpr int kTextVersionWithMapCodes = 3;    // and section ids in field lists
inline constexpr int kTextVersionWithTableBlock = 4;  // and the SYSTEMEX lines

// What a record's number is checked against.
struct RecordSequences {
  int field_lists_read = 0;
  int last_item_number = -1;
  int last_map_id = 0;
  int last_char_map_id = 0;
};

class RecordLine;

class TextReader {
 public:
  TextReader(TableDatabase& tables, TableLineSource& source, int version, const TableLogFn& log)
      : tables_(tables), source_(source), version_(version), log_(log) {}

  TableDatabase& tables() const { return tables_; }
  int version() const { return version_; }
  RecordSequences& sequences() { return sequences_; }

  // The next line, if it has that key.
  std::optional<RecordLine> OptionalLine(std::string_view key);
  // Without the line the text is refused with "Expected <name> record"; the name is the key unless one is given.
  RecordLine Line(std::string_view key, std::string_view name = {});

  bool refused() const { return refused_; }
  // `message` is the whole report.
  void Refuse(const std::string& message);
  // Refuses the text with "***ERROR: <fault>" unless the condition holds.
  void Require(bool condition, std::string_view fault);

  void Note(int level, const std::string& message) const;
  // Returns the result of a table operation, and reports it with `action` unless it is 0.
  TableError CheckStored(TableError error, const std::string& action) const;

  // Stores a name, with a warning when it has to be cut. `kind` is what the warning calls it.
  template <size_t N>
  void StoreName(char (&field)[N], std::string_view name, std::string_view kind) const {
    if (name.size() >= N) WarnTruncated(name, kind);
    StoreText(field, name);
  }

 private:
  void WarnTruncated(std::string_view name, std::string_view kind) const;

  TableDatabase& tables_;
  TableLineSource& source_;
  int version_;
  const TableLogFn& log_;
  RecordSequences sequences_;
  bool refused_ = false;
};

// The comma-separated values of one line, taken in order. An empty value, or one beyond the last, is missing. Where a
// `name` is given a missing value refuses the text with "Missing <name>"; elsewhere it is empty or 0.
class RecordLine {
 public:
  RecordLine(TextReader& reader, std::string text) : reader_(&reader), text_(std::move(text)) {}

  bool HasMore() const { return position_ <= text_.size(); }
  // All that has not been taken, commas included. Texts live as long as the line.
  std::string_view Rest() const;

  std::string_view Text(std::string_view name = {});
  int32_t Decimal(std::string_view name = {});
  // The low 16 bits of a decimal.
  int16_t Short(std::string_view name = {});
  // Also refuses a value above the limit, with "Invalid <name>". It may be missing if it is not `required`.
  int16_t ShortUpTo(int16_t limit, std::string_view name, bool required = true);
  uint32_t Hexadecimal(std::string_view name = {});

 private:
  TextReader* reader_;
  std::string text_;
  size_t position_ = 0;
};

}  // namespace zrbond
