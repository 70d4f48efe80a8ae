#include "tables/formats/text/table_text_parser.h"

#include <cstdlib>

#include "runtime/errors/guard.h"
#include "tables/formats/text/record_readers.h"

namespace zrbond {
namespace {

struct Block {
  const char* type;
  const char* count_name;   // in the report of a missing COUNT line
  const char* record_name;  // in the report of the count
  const char* reader_name;  // in the report of a failure
  TableError (*read_record)(TextReader& reader);
};

constexpr Block kRequiredBlocks[] = {
    {"SYSTEM", "system COUNT", "system", "ZRTBUGetText3System", ZRTBUGetText3System},
    {"FIELDS", "field list COUNT", "Field list", "ZRTBUGetText3FieldList", ZRTBUGetText3FieldList},
    {"MAPS", "field map COUNT", "field map", "ZRTBUGetText3FieldMap", ZRTBUGetText3FieldMap},
};
constexpr Block kCharMapBlock = {"CHARMAP", "character map COUNT", "character map", "ZRTBUGetText3CharMap",
                                 ZRTBUGetText3CharMap};

// The value of the next line if that is a TYPE line, else empty.
std::string ReadType(TextReader& reader) {
  const std::optional<RecordLine> line = reader.OptionalLine("TYPE");
  return line ? std::string(line->Rest()) : std::string();
}

int ReadCount(TextReader& reader, const Block& block) { return reader.Line("COUNT", block.count_name).Short(); }

TableError ReadRecords(TextReader& reader, const Block& block, int count, const TableLogFn& log) {
  reader.Note(kTableLogProgress, "Number of " + std::string(block.record_name) + " records: " + std::to_string(count));
  for (int i = 0; i < count; ++i) {
    if (const TableError error = block.read_record(reader); error != kTableOk) {
      Report(log, kTableLogError, "***ERROR: Code = " + std::to_string(NumberOf(error)) + " from " + block.reader_name);
      return error;
    }
  }
  return kTableOk;
}

// Unlike the other numbers of table text, these end at their first character that is no digit.
int64_t ReadHeaderValue(TextReader& reader, std::string_view key) {
  return std::strtoll(std::string(reader.Line(key).Rest()).c_str(), nullptr, 10);
}

void ReadTableBlock(TextReader& reader) {
  const auto main_system = static_cast<int16_t>(ReadHeaderValue(reader, "MAINSYSTEM"));
  const auto main_class = static_cast<int16_t>(ReadHeaderValue(reader, "MAINCLASS"));
  const auto product_id = static_cast<uint32_t>(ReadHeaderValue(reader, "PRODUCTID"));
  const auto bundled = static_cast<int16_t>(ReadHeaderValue(reader, "BUNDLEDFLAG"));
  if (!reader.OptionalLine("ENABLEDPRODUCTS")) {
    reader.Note(kTableLogWarning, "***WARNING: Expected ENABLEDPRODUCTS record");
  }
  if (reader.refused() || (main_system == 0 && main_class == 0 && product_id == 0 && bundled == 0)) return;

  // Setting a header value only marks the tables changed, and cannot fail.
  static_cast<void>(ZRTBSetMainSystem(reader.tables(), main_system));
  static_cast<void>(ZRTBSetMainClass(reader.tables(), main_class));
  static_cast<void>(ZRTBSetProductId(reader.tables(), product_id));
  static_cast<void>(ZRTBSetBundledFlag(reader.tables(), bundled));
}

// Returns the failure of a record reader. A fault between the records only leaves the text refused.
TableError ReadBlocks(TextReader& reader, const TableLogFn& log) {
  for (const Block& block : kRequiredBlocks) {
    reader.Require(ReadType(reader) == block.type, "Expected TYPE=" + std::string(block.type) + " record");
    RETURN_IF_ERROR(ReadRecords(reader, block, ReadCount(reader, block), log));
  }
  const std::string type = ReadType(reader);
  const int char_map_count = type == kCharMapBlock.type ? ReadCount(reader, kCharMapBlock) : 0;
  RETURN_IF_ERROR(ReadRecords(reader, kCharMapBlock, char_map_count, log));

  if (reader.version() < kTextVersionWithTableBlock) return kTableOk;
  if (type == "TABLE" || ReadType(reader) == "TABLE") {
    ReadTableBlock(reader);
  } else {
    reader.Note(kTableLogWarning, "***WARNING: No TYPE = TABLE found in V4 table");
  }
  return kTableOk;
}

}  // namespace

TableError ParseTableText(TableDatabase& tables, TableLineSource& source, int version, const TableLogFn& log) {
  TextReader reader(tables, source, version, log);
  const TableError error = ReadBlocks(reader, log);
  if (error == kTableOk && !reader.refused()) return kTableOk;
  Report(log, kTableLogError, "Processing aborted due to error code " + std::to_string(NumberOf(error)));
  return error != kTableOk ? error : kTableBadHeader;
}

}  // namespace zrbond
