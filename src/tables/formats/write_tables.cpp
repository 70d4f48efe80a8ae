/*
 * Chooses a writer by table file type and runs it on open tables. WriteTableFile looks the type up
 * in a fixed list, logs a progress line and passes a bundle of references to the function found
 * there; a type without an entry is refused with a logged message and an error code. The text,
 * resource-script and XML functions work from the open tables. The binary and split ones work from
 * the file behind the tables, so they close the tables, copy or split that file, and open it again
 * before they return.
 */
#include "tables/formats/write_tables.h"

#include <algorithm>
#include <string_view>

#include "platform/temporary_file.h"
#include "runtime/errors/guard.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/text/text_values.h"
#include "tables/formats/writers/rc2_writer.h"
#include "tables/formats/writers/table_text_writer.h"
#include "tables/formats/xml/xml_tables.h"
#include "tables/transfer/table_compaction.h"

namespace zrbond {
namespace {

// Applies to the progress line alone; error messages carry the whole path.
constexpr size_t kMaxReportedPath = 80;
// Returned when the temporary copy for a version 3 split cannot be created. Errors of the split
// itself are passed on unchanged.
constexpr TableError kSplitFailed{1};

// Holds references, not copies, so that all writers can share one signature. It must not outlive
// the call that built it.
struct WriteRequest {
  TableDatabase& tables;
  const std::string& path;
  const std::string& working_path;
  int version;
  const std::string& table_name;
  const TableLogFn& log;
};

// The counterpart of CloseWorkingTable. If it fails, the caller is left with tables that are not
// open.
TableError Reopen(const WriteRequest& request) {
  const TableError error = ZRTBOpen(request.tables, request.working_path, kTablesReadWrite);
  if (error != kTableOk) {
    Report(request.log, kTableLogError,
           "Error " + std::to_string(NumberOf(error)) + " trying to open " + request.working_path);
  }
  return error;
}

// On failure the callers return at once, without touching the file or trying to reopen it.
TableError CloseWorkingTable(const WriteRequest& request) {
  const TableError error = ZRTBClose(request.tables);
  if (error != kTableOk) {
    Report(request.log, kTableLogError,
           "## Error " + std::to_string(NumberOf(error)) + " closing " + request.working_path);
  }
  return error;
}

TableError WriteText(const WriteRequest& request) {
  return WriteTextTable(request.tables, request.path, request.version, request.log);
}

TableError WriteResourceScript(const WriteRequest& request) {
  return WriteRc2Table(request.tables, request.path, request.version, request.table_name, request.log);
}

TableError WriteXml(const WriteRequest& request) { return WriteXmlTable(request.tables, request.path, request.log); }

TableError WriteBinary(const WriteRequest& request) {
  return WriteZtbFile(request.tables, request.working_path, request.path, request.log);
}

// Version 3 is split from a copy of the tables, and names no table.
TableError WriteSplit3(const WriteRequest& request) {
  // Lives until the function returns, so its path stays usable while the split reads from it.
  platform::TemporaryFile copy;
  if (copy.Create("ztb", ".ztb") != platform::Error::kOk) return kSplitFailed;
  RETURN_IF_ERROR(WriteZtbFile(request.tables, request.working_path, copy.path(), request.log));
  // WriteZtbFile has already reopened the tables, so a failed split needs no recovery here.
  return SplitZtr(3, copy.path(), request.path, nullptr);
}

TableError WriteSplit4(const WriteRequest& request) {
  RETURN_IF_ERROR(CloseWorkingTable(request));
  const TableError split = SplitZtr(4, request.working_path, request.path, &request.table_name);
  if (split != kTableOk) {
    Report(request.log, kTableLogError,
           "Error " + std::to_string(NumberOf(split)) + " trying to split .ztf/.ztr " + request.working_path);
  }
  // Runs even after a failed split, so that the caller gets its tables back open. The split's
  // error takes precedence: if the split gives 7 and the reopening 5, 7 is returned and 5 is only
  // logged.
  const TableError reopened = Reopen(request);
  return split != kTableOk ? split : reopened;
}

// One row per type that can be written. The version reaches the writer through the request, but
// only the text and resource-script functions read it.
struct FileWriter {
  TableFileType type;
  int version;
  std::string_view description;
  TableError (*write)(const WriteRequest& request);
};

constexpr FileWriter kFileWriters[] = {
    {TableFileType::kText2, 2, "\nWriting Version 2 TXT table file ", WriteText},
    {TableFileType::kText3, 3, "\nWriting Version 3 TXT table file ", WriteText},
    {TableFileType::kText4, 4, "\nWriting Version 4 TXT table file ", WriteText},
    {TableFileType::kResourceScript3, 3, "\nWriting Version 3 RC2 table file ", WriteResourceScript},
    {TableFileType::kResourceScript4, 4, "\nWriting Version 4 RC2 table file ", WriteResourceScript},
    {TableFileType::kSplit3, 3, "\nWriting Version 3 ZTR table file ", WriteSplit3},
    {TableFileType::kSplit4, 4, "\nWriting Version 4 ZTR table file ", WriteSplit4},
    {TableFileType::kXml, 0, "\nWritting XML table file ", WriteXml},  // the message is fixed as it is spelled
    {TableFileType::kBinary5, 5, "\nWriting Version 5 ZTB table file ", WriteBinary},
};

// Handles the types that have no row in kFileWriters, and does nothing but log and choose the
// code.
TableError RefuseType(TableFileType type, const std::string& path, const TableLogFn& log) {
  switch (type) {
    case TableFileType::kBinary2:
    case TableFileType::kBinary3:
    case TableFileType::kBinary4:
      // The number in the message is the enumerator's own value, so renumbering these types would
      // change the text.
      Report(log, kTableLogError,
             "Output to Version " + std::to_string(static_cast<int>(type)) +
                 " Binary table file not supported (filename " + path + " )");
      return kTableVersionNotSupported;
    case TableFileType::kModule3:
    case TableFileType::kModule4:
      Report(log, kTableLogError,
             "\nOutput to Version " + std::string(type == TableFileType::kModule3 ? "3" : "4") +
                 " Binary (Resource) file not supported (filename " + path + " )");
      return kTableTypeNotAccepted;
    case TableFileType::kModifierA:
    case TableFileType::kModifierB:
    case TableFileType::kModifierC:
      Report(log, kTableLogError, "\nError: Modifier file " + path + " wound up in Write file request. ");
      return kTableTypeNotAccepted;
    // Also catches a type newly added to the enumeration but given neither a row nor a case.
    default:
      Report(log, kTableLogError, "\nInternal Error: unrecognized filetype attempting to write file " + path);
      return kTableTypeNotAccepted;
  }
}

}  // namespace

TableError WriteZtbFile(TableDatabase& tables, const std::string& working_path, const std::string& path,
                        const TableLogFn& log) {
  const std::string no_name;
  // Closing and reopening use just the tables, the working path and the log; version 0 and the
  // empty name merely fill the request.
  const WriteRequest request = {tables, path, working_path, 0, no_name, log};
  RETURN_IF_ERROR(CloseWorkingTable(request));
  const TableError copied = CopyTableFile(working_path, path);
  if (copied != kTableOk) {
    Report(log, kTableLogError,
           "## Error " + std::to_string(NumberOf(copied)) + " copying from " + working_path + " to " + path);
  }
  // As in WriteSplit4, the tables are reopened whether or not the copy succeeded, and the copy's
  // error wins.
  const TableError reopened = Reopen(request);
  return copied != kTableOk ? copied : reopened;
}

TableError WriteTableFile(TableDatabase& tables, const std::string& path, const std::string& working_path,
                          TableFileType type, const std::string& table_name, const TableLogFn& log) {
  const FileWriter* writer = std::ranges::find(kFileWriters, type, &FileWriter::type);
  if (writer == std::end(kFileWriters)) return RefuseType(type, path, log);
  Report(log, kTableLogProgress,
         std::string(writer->description) + std::string(CutText(path, kMaxReportedPath)) + '\n');
  // The temporary request lasts until the end of this statement, so its references stay valid
  // throughout the call.
  return writer->write({tables, path, working_path, writer->version, table_name, log});
}

}  // namespace zrbond
