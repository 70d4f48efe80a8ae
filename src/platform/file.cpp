#include "platform/file.h"

#include "platform/native.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/temporary_file.h"
#include "platform/text.h"

namespace zrbond::platform {

Error FileView::ReadExactly(void* buffer, size_t size) const {
  size_t count = 0;
  RETURN_IF_ERROR(Read(buffer, size, &count));
  return count == size ? Error::kOk : Error::kEndOfFile;
}

Error FileView::ReadToEnd(std::string* bytes) const {
  constexpr size_t kChunkSize = 16 * 1024;
  bytes->clear();
  char chunk[kChunkSize];
  size_t count = 0;
  do {
    RETURN_IF_ERROR(Read(chunk, kChunkSize, &count));
    bytes->append(chunk, count);
  } while (count == kChunkSize);
  return Error::kOk;
}

bool PathExists(std::string_view path) {
  FileInfo info;
  return QueryFile(path, &info) == Error::kOk;
}

bool IsFolder(std::string_view path) {
  FileInfo info;
  return QueryFile(path, &info) == Error::kOk && info.is_folder();
}

Error CopyFileTo(std::string_view source, std::string_view target, IfExists if_exists) {
  FileInfo info;
  RETURN_IF_ERROR(QueryFile(source, &info));
  if (if_exists == IfExists::kFail && PathExists(target)) return Error::kFileExists;

  // The target may be the only good copy of someone's data, so it gives way only to a complete file.
  TemporaryFile copy;
  RETURN_IF_ERROR(copy.CreateIn(FolderOf(target), "~"));
  RETURN_IF_ERROR(native::CopyOver(source, copy.path()));
  RETURN_IF_ERROR(RenameFile(copy.path(), target, if_exists));
  copy.Release();
  return Error::kOk;
}

Error ReadWholeFile(std::string_view path, std::string* bytes) {
  File file;
  RETURN_IF_ERROR(file.Open(path, OpenMode::kRead, Sharing::kReadWrite));
  return file.ReadToEnd(bytes);
}

Error WriteWholeFile(std::string_view path, std::string_view bytes) {
  const std::string target = native::ReplacementTarget(path);
  if (target.empty()) {
    File file;
    RETURN_IF_ERROR(file.Open(path, OpenMode::kCreate));
    RETURN_IF_ERROR(file.Write(bytes));
    return file.Close();
  }
  TemporaryFile replacement;
  RETURN_IF_ERROR(replacement.CreateIn(FolderOf(target), "~"));
  File file;
  RETURN_IF_ERROR(file.Open(replacement.path(), OpenMode::kCreate, Sharing::kNone));
  RETURN_IF_ERROR(file.Write(bytes));
  RETURN_IF_ERROR(file.Flush());
  RETURN_IF_ERROR(file.Close());
  RETURN_IF_ERROR(InstallFile(replacement.path(), target));
  replacement.Release();
  return Error::kOk;
}

void RemoveLeftovers(std::string_view folder, std::string_view prefix, FileTime written_before) {
  constexpr size_t kRandomCharacters = 6;
  constexpr std::string_view extension = ".tmp";
  std::vector<std::string> names;
  if (ListFolder(folder, &names) != Error::kOk) return;
  for (const std::string& name : names) {
    const std::string_view view(name);
    if (view.size() != prefix.size() + kRandomCharacters + extension.size()) continue;
    if (!EqualsIgnoreCase(view.substr(0, prefix.size()), prefix) ||
        !EqualsIgnoreCase(view.substr(view.size() - extension.size()), extension)) {
      continue;
    }
    const std::string path = JoinPath(folder, name);
    FileInfo info;
    if (QueryFile(path, &info) != Error::kOk || info.is_folder()) continue;
    if (written_before != 0 && info.write_time >= written_before) continue;
    static_cast<void>(RemoveFile(path));  // refused while in use: then it is another run's
  }
}

}  // namespace zrbond::platform
