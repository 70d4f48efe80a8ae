#include "platform/temporary_file.h"

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/paths.h"

namespace zrbond::platform {

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  std::string path = other.Release();
  IgnoreFailure(Remove(), "a file left behind is only a stray temporary file");
  path_ = std::move(path);
  return *this;
}

Error TemporaryFile::Create(std::string_view prefix, std::string_view extension) {
  const std::string folder = TemporaryFolder();
  return folder.empty() ? Error::kPathNotFound : CreateIn(folder, prefix, extension);
}

Error TemporaryFile::CreateIn(std::string_view folder, std::string_view prefix, std::string_view extension) {
  constexpr int kAttempts = 100;
  constexpr size_t kRandomDigits = 6;
  IgnoreFailure(Remove(), "a file left behind is only a stray temporary file");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<Guid> random = NewGuid();
    if (!random) return Error::kGeneralFailure;
    std::string path = JoinPath(folder, prefix) + GuidToText(*random).substr(1, kRandomDigits);
    path += extension;

    File file;
    const Error error = file.Open(path, OpenMode::kCreateMadeUp);
    if (error == Error::kOk) path_ = std::move(path);
    if (error != Error::kFileExists) return error;
  }
  return Error::kFileExists;
}

Error TemporaryFile::Remove() {
  if (path_.empty()) return Error::kOk;
  Error error = RemoveFile(path_);
  if (error == Error::kAccessDenied && SetReadOnly(path_, false) == Error::kOk) error = RemoveFile(path_);
  if (error != Error::kOk && !IsNotFound(error)) return error;
  path_.clear();
  return Error::kOk;
}

}  // namespace zrbond::platform
