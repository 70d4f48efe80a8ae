#include "tables/formats/read_tables.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "runtime/errors/guard.h"
#include "tables/formats/binary_reader.h"
#include "tables/formats/carriers/memory_carrier.h"
#include "tables/formats/carriers/rc2_carrier.h"
#include "tables/formats/carriers/text_file_carrier.h"
#include "tables/formats/source_file.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/text/table_text_parser.h"
#include "tables/formats/text/text_values.h"
#include "tables/formats/xml/xml_tables.h"

namespace zrbond {
namespace {

constexpr size_t kMaxReportedPath = 80;

struct ReadRequest {
  TableDatabase& tables;
  const std::string& path;
  int version;
  const TableLogFn& log;
  std::string* table_name;
};

TableError ParseAndClose(const ReadRequest& request, TableLineSource& source) {
  const TableError parsed = ParseTableText(request.tables, source, request.version, request.log);
  const TableError closed = source.Close();
  return parsed != kTableOk ? parsed : closed;
}

TableError ReadBinary(const ReadRequest& request) { return ProcessZtbFile(request.path, request.log, request.tables); }

TableError ReadText(const ReadRequest& request) {
  std::unique_ptr<TableLineSource> source;
  RETURN_IF_ERROR(OpenTextTable(request.path, request.log, &source));
  return ParseAndClose(request, *source);
}

TableError ReadResourceScript(const ReadRequest& request) {
  std::unique_ptr<TableLineSource> source;
  RETURN_IF_ERROR(OpenRc2Table(request.path, request.log, &source, request.table_name));
  return ParseAndClose(request, *source);
}

TableError ReadModule(const ReadRequest& request) {
  std::unique_ptr<TableLineSource> source;
  RETURN_IF_ERROR(OpenModuleTable(request.path, request.log, &source));
  return ParseAndClose(request, *source);
}

// The body names the table; it is combined with its string list into a binary tables file, which is then read.
TableError ReadSplit4(const ReadRequest& request) {
  std::unique_ptr<TableLineSource> body;
  if (OpenRc2Table(SplitBodyPath(request.path), request.log, &body, request.table_name) == kTableOk) {
    static_cast<void>(body->Close());  // only the table's name was wanted
  }
  platform::TemporaryFile combined;
  const TableError result = CombineZtr(request.path, request.log, &combined);
  if (result != kTableOk && result != kSplitFormReadOnly) return result;
  RETURN_IF_ERROR(ProcessZtbFile(combined.path(), request.log, request.tables));
  return result;
}

TableError ReadXml(const ReadRequest& request) { return ReadXmlTable(request.path, request.log, request.tables); }

// Version 3 of the split form can be written, but there is no way to combine it again.
TableError RefuseSplit3(const ReadRequest& request) {
  Report(request.log, kTableLogError, "\nError: Version 3 ZTR files cannot be read (file " + request.path + " )");
  return kTableTypeNotAccepted;
}

struct FileReader {
  TableFileType type;
  int version;
  std::string_view description;
  TableError (*read)(const ReadRequest& request);
};

constexpr FileReader kFileReaders[] = {
    {TableFileType::kBinary4, 4, "Version 4 ZTB table file", ReadBinary},
    {TableFileType::kBinary5, 5, "Version 5 ZTB table file", ReadBinary},
    {TableFileType::kText2, 2, "Version 2 TXT table file", ReadText},
    {TableFileType::kText3, 3, "Version 3 TXT table file", ReadText},
    {TableFileType::kText4, 4, "Version 4 TXT table file", ReadText},
    {TableFileType::kResourceScript3, 3, "Version 3 RC2 table file", ReadResourceScript},
    {TableFileType::kResourceScript4, 4, "Version 4 RC2 table file", ReadResourceScript},
    {TableFileType::kModule3, 3, "Version 3 FIL table", ReadModule},
    {TableFileType::kModule4, 4, "Version 4 FIL table", ReadModule},
    {TableFileType::kSplit3, 3, "Version 3 ZTR table file", RefuseSplit3},
    {TableFileType::kSplit4, 4, "Version 4 ZTR table file", ReadSplit4},
    {TableFileType::kXml, 0, "XML table file", ReadXml},
};

TableError RefuseBinaryVersion(int version, const std::string& path, const TableLogFn& log) {
  Report(log, kTableLogError,
         "\nError: Version " + std::to_string(version) + " ZTB files not supported (file " + path + " )");
  return kTableVersionNotSupported;
}

TableError RefuseType(TableFileType type, const std::string& path, const TableLogFn& log) {
  switch (type) {
    case TableFileType::kBinary2:
      return RefuseBinaryVersion(2, path, log);
    case TableFileType::kBinary3:
      return RefuseBinaryVersion(3, path, log);
    case TableFileType::kModifierA:
    case TableFileType::kModifierB:
    case TableFileType::kModifierC:
      Report(log, kTableLogError, "\nError: Modifier file " + path + " wound up in read table file request. ");
      return kTableTypeNotAccepted;
    default:
      Report(log, kTableLogError, "\nInternal Error: unrecognised filetype attempting to read file " + path);
      return kTableTypeNotAccepted;
  }
}

}  // namespace

TableError ReadTableFile(TableDatabase& tables, const std::string& path, TableFileType type, const TableLogFn& log,
                         std::string* table_name) {
  RETURN_IF_ERROR(CheckSourceExists(path, log));
  const FileReader* reader = std::ranges::find(kFileReaders, type, &FileReader::type);
  if (reader == std::end(kFileReaders)) return RefuseType(type, path, log);

  Report(log, kTableLogProgress,
         "\nReading " + std::string(reader->description) + ' ' + std::string(CutText(path, kMaxReportedPath)) + '\n');
  std::string unwanted_name;
  return reader->read({tables, path, reader->version, log, table_name ? table_name : &unwanted_name});
}

TableError ReadTablesFromMemory(const char* text, TableDatabase& tables, TableFileType type) {
  if (!text) return kTableNotOpened;
  switch (type) {
    case TableFileType::kMemoryText3:
      return ParseTableText(tables, *OpenMemoryTable(text), 3, nullptr);
    case TableFileType::kMemoryText4:
      return ParseTableText(tables, *OpenMemoryTable(text), 4, nullptr);
    case TableFileType::kMemoryXml:
      return ReadXmlTableFromMemory(text, tables);
    default:
      return kTableTypeNotAccepted;
  }
}

}  // namespace zrbond
