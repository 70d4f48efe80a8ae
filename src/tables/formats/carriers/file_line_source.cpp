#include "tables/formats/carriers/file_line_source.h"

#include "platform/bytes.h"
#include "runtime/errors/guard.h"
#include "runtime/files/files.h"
#include "tables/formats/source_file.h"

namespace zrbond {

TableError FileLineSource::Open() {
  RETURN_IF_ERROR(CheckSourceExists(path_, log_));
  platform::File file;
  if (IsFailure(ZRUTOpenFile(path_, platform::OpenMode::kRead, &file))) {
    Report(log_, kTableLogError, "Unable to open file " + path_);
    return kTableNotOpened;
  }
  file_ = LineFile(std::move(file));
  return kTableOk;
}

TableError FileLineSource::Close() {
  if (const RuntimeError error = file_.Close(); IsFailure(error)) {
    Report(log_, kTableLogError, "Error " + std::to_string(NumberOf(error)) + " closing " + path_);
  }
  // The last blocks of table text are optional, so the parser cannot tell that they were lost.
  return file_.failed() ? kTableIoFailed : kTableOk;
}

std::optional<std::string> FileLineSource::ReadStoredLine() {
  char buffer[kMaxTableLine + 1];
  if (!ReadFileLine(buffer, file_)) return std::nullopt;
  return buffer;
}

std::string FileLineSource::ToUtf8(std::string_view line) const {
  return std::string(CutUtf8(code_page_.ToUtf8(line), kMaxTableLine));
}

}  // namespace zrbond
