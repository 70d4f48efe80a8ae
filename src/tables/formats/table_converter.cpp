#include "tables/formats/table_converter.h"

#include <cstdio>

#include "platform/temporary_file.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/write_tables.h"
#include "tables/table_database.h"

namespace zrbond {
namespace {

constexpr int kConverterLogThreshold = 50;
constexpr TableError kSplitReadOnlySource =
    kRecordFileReadOnly;  // read, but the source could not be opened for writing

}  // namespace

void ConverterLog(int level, const char* text) {
  if (level > kConverterLogThreshold) std::fprintf(stderr, "%s\n", text);
}

bool ConvertTable(const std::string& source, const std::string& target, TableFileType source_type,
                  TableFileType target_type, const std::string* table_name, const TableLogFn& log) {
  platform::TemporaryFile working_file;
  if (working_file.Create("ZTB") != platform::Error::kOk) return false;
  const std::string working_path = working_file.path();
  TableDatabase tables;  // after its file, which can only be deleted once the tables are closed
  if (const TableError error = ZRTBCreate(working_path); error != kTableOk) {
    std::fprintf(stderr, "Error %d tring to create %s\n", static_cast<int>(error), working_path.c_str());
    return false;
  }
  if (const TableError error = ZRTBOpen(tables, working_path, kTablesReadWrite); error != kTableOk) {
    std::fprintf(stderr, "Error %d tring to open %s\n", static_cast<int>(error), working_path.c_str());
    return false;
  }

  std::string name;
  const TableError read = ReadTableFile(tables, source, source_type, log, &name);
  // A split form whose files are read-only has been read all the same.
  const bool is_read = read == kTableOk || (source_type == TableFileType::kSplit4 && read == kSplitReadOnlySource);
  if (!is_read) return false;
  if (table_name) name = table_name->substr(0, 127);
  if (WriteTableFile(tables, target, working_path, target_type, name, log) != kTableOk) return false;

  // A failed write may have left the tables closed.
  if (ZRTBIsOpen(tables)) {
    if (const TableError error = ZRTBClose(tables); error != kTableOk) {
      std::fprintf(stderr, "Error %d closing %s\n", static_cast<int>(error), working_path.c_str());
    }
  }
  if (working_file.Remove() != platform::Error::kOk) {
    std::fprintf(stderr, "Error deleting Temporary file %s Manual cleanup may be necessary.\n", working_path.c_str());
  }
  return true;
}

}  // namespace zrbond
