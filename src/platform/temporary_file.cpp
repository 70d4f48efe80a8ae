#include "platform/temporary_file.h"

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/paths.h"

namespace zrbond::platform {

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  std::string path = other.Release();
  Remove();
  path_ = std::move(path);
  return *this;
}

Error TemporaryFile::Create(std::string_view prefix, std::string_view extension) {
  const std::string folder = TemporaryFolder();
  return folder.empty() ? kErrorPathNotFound : CreateIn(folder, prefix, extension);
}

Error TemporaryFile::CreateIn(std::string_view folder, std::string_view prefix, std::string_view extension) {
  constexpr int kAttempts = 100;
  constexpr size_t kRandomDigits = 6;
  Remove();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<Guid> random = NewGuid();
    if (!random) return kErrorGeneralFailure;
    std::string path = JoinPath(folder, prefix) + GuidToText(*random).substr(1, kRandomDigits);
    path += extension;

    File file;
    const Error error = file.Open(path, OpenMode::kCreateMadeUp);
    if (error == kNoError) path_ = std::move(path);
    if (error != kErrorFileExists) return error;
  }
  return kErrorFileExists;
}

Error TemporaryFile::Remove() {
  if (path_.empty()) return kNoError;
  Error error = RemoveFile(path_);
  if (error == kErrorAccessDenied && SetReadOnly(path_, false) == kNoError) error = RemoveFile(path_);
  if (error != kNoError && !IsNotFound(error)) return error;
  path_.clear();
  return kNoError;
}

}  // namespace zrbond::platform
