#include "runtime/files/files.h"

#include "platform/text.h"
#include "runtime/log/logging.h"

namespace zrbond {
namespace {

using platform::OpenMode;

constexpr std::string_view kSeparators = "\\/";

platform::Error OpenShared(std::string_view path, OpenMode mode, platform::File* file) {
  if (mode < OpenMode::kRead || mode > OpenMode::kReadWrite) {
    IgnoreFailure(file->Close(), "the bad mode is the failure to report");
    return platform::Error::kInvalidParameter;
  }
  const platform::Error error = file->Open(path, mode, platform::Sharing::kRead);
  if (error != platform::Error::kSharingViolation || mode != OpenMode::kRead) return error;
  return file->Open(path, mode, platform::Sharing::kReadWrite);
}

// The separator after `position`; it may be npos, and so may the answer.
size_t NextSeparator(std::string_view path, size_t position) {
  return position == std::string_view::npos ? position : path.find_first_of(kSeparators, position + 1);
}

// Where the first folder of the path ends. Neither a root nor the server of "\\server\share" is one.
size_t EndOfFirstFolder(std::string_view path) {
  if (!path.starts_with("\\\\")) return NextSeparator(path, 0);
  const size_t end_of_server = NextSeparator(path, 1);
  return NextSeparator(path, end_of_server);
}

// True also when another process makes the folder at the same moment.
bool EnsureFolder(std::string_view path) {
  return platform::IsFolder(path) || platform::MakeFolder(path) == platform::Error::kOk || platform::IsFolder(path);
}

void MakeParentFolders(std::string_view path) {
  for (size_t end = EndOfFirstFolder(path); end != std::string_view::npos; end = NextSeparator(path, end)) {
    if (!EnsureFolder(path.substr(0, end))) return;
  }
}

}  // namespace

RuntimeError ZRUTOpenFile(std::string_view path, OpenMode mode, platform::File* file, platform::Error* error) {
  const platform::Error outcome = OpenShared(path, mode, file);
  if (error) *error = outcome;
  return outcome == platform::Error::kOk ? RuntimeError::kOk : RuntimeError::kFailed;
}

RuntimeError ZRUTOpenFileW(std::u16string_view path, OpenMode mode, platform::File* file, platform::Error* error) {
  return ZRUTOpenFile(platform::Utf16ToUtf8(path), mode, file, error);
}

RuntimeError ZRUTWriteString(std::string_view text, const platform::FileView& file) {
  return file.Write(text) == platform::Error::kOk ? RuntimeError::kOk : RuntimeError::kFailed;
}

RuntimeError ZRUTCloseFile(platform::File* file) {
  return file->Close() == platform::Error::kOk ? RuntimeError::kOk : RuntimeError::kFailed;
}

RuntimeError ZRUTCreateDirectoryPath(const char* path) {
  if (!path) return RuntimeError::kFailed;
  if (platform::IsFolder(path)) return RuntimeError::kOk;
  MakeParentFolders(path);
  if (EnsureFolder(path)) return RuntimeError::kOk;
  ZRUTTrace0("Directory does not exist and could not be created.");
  return RuntimeError::kFolderNotCreated;
}

}  // namespace zrbond
