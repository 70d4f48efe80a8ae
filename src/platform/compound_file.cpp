#include "platform/compound_file.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "platform/compound_backend.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

constexpr size_t kMaxNameLength = 31;

struct StorageTranslation {
  Error error;
  Result result;
};
constexpr StorageTranslation kStorageTranslations[] = {
    {Error::kOk, kOk},
    {Error::kFileNotFound, kStorageNotFound},
    {Error::kPathNotFound, kStoragePathNotFound},
    {Error::kTooManyOpenFiles, kStorageTooManyOpenFiles},
    {Error::kAccessDenied, kStorageAccessDenied},
    {Error::kOutOfMemory, kStorageOutOfMemory},
    {Error::kSharingViolation, kStorageShareViolation},
    {Error::kLockViolation, kStorageLockViolation},
    {Error::kFileExists, kStorageShareViolation},     // someone else has just created it
    {Error::kAlreadyExists, kStorageShareViolation},  // the same, found by a renaming
    {Error::kDiskFull, kStorageDiskFull},
    {Error::kInvalidName, kStorageInvalidName},
    {Error::kNameTooLong, kStorageInvalidName},
};

[[nodiscard]] Result ToElementName(std::string_view name, std::u16string* converted) {
  constexpr std::u16string_view kForbidden(u"\\/:!\0", 5);
  *converted = Utf8ToUtf16(name);
  const bool valid = converted->size() <= kMaxNameLength && converted->find_first_of(kForbidden) == std::string::npos;
  return valid ? kOk : kStorageInvalidName;
}

// `parent` is a copy, because `element` may be the very reference that it came from.
template <typename Backend>
[[nodiscard]] Result OpenElement(std::shared_ptr<StorageBackend> parent,  // NOLINT(performance-unnecessary-value-param)
                                 Result (StorageBackend::*open)(const std::u16string&, ElementOpening,
                                                                std::shared_ptr<Backend>*),
                                 std::string_view name, ElementOpening how, std::shared_ptr<Backend>* element) {
  element->reset();
  if (!parent) return kStorageReverted;
  std::u16string element_name;
  RETURN_IF_FAILED(ToElementName(name, &element_name));
  return ((*parent).*open)(element_name, how, element);
}

// In chunks, since the size that a damaged file claims must not decide how much is allocated.
template <typename Container>
[[nodiscard]] Result ReadInChunks(const Stream& stream, Container* bytes) {
  constexpr size_t kChunkSize = 16 * 1024;
  bytes->clear();
  RETURN_IF_FAILED(stream.Seek(0));
  typename Container::value_type chunk[kChunkSize];
  size_t count = 0;
  do {
    RETURN_IF_FAILED(stream.Read(chunk, kChunkSize, &count));
    bytes->insert(bytes->end(), chunk, chunk + count);
  } while (count == kChunkSize);
  return kOk;
}

}  // namespace

Result StorageResultOf(Error error, Result otherwise) {
  const auto* const found = std::ranges::find(kStorageTranslations, error, &StorageTranslation::error);
  return found == std::end(kStorageTranslations) ? otherwise : found->result;
}

Result Stream::Read(void* buffer, size_t size, size_t* count) const {
  size_t read = 0;
  const Result result = backend_ ? backend_->Read(buffer, size, &read) : kStorageReverted;
  if (count) *count = read;
  return result;
}

Result Stream::ReadExactly(void* buffer, size_t size) const {
  size_t count = 0;
  RETURN_IF_FAILED(Read(buffer, size, &count));
  return count == size ? kOk : kStorageReadFault;
}

Result Stream::ReadAll(std::vector<uint8_t>* bytes) const { return ReadInChunks(*this, bytes); }

Result Stream::ReadAll(std::string* bytes) const { return ReadInChunks(*this, bytes); }

Result Stream::Write(const void* data, size_t size) const {
  return backend_ ? backend_->Write(data, size) : kStorageReverted;
}

Result Stream::Seek(uint64_t position) const { return backend_ ? backend_->Seek(position) : kStorageReverted; }

Result Storage::OpenStream(std::string_view name, Stream* stream) const {
  return OpenElement(backend_, &StorageBackend::OpenStream, name, ElementOpening::kExisting, &stream->backend_);
}

Result Storage::OpenStorage(std::string_view name, Storage* storage) const {
  return OpenElement(backend_, &StorageBackend::OpenStorage, name, ElementOpening::kExisting, &storage->backend_);
}

Result Storage::CreateStream(std::string_view name, Stream* stream) const {
  return OpenElement(backend_, &StorageBackend::OpenStream, name, ElementOpening::kReplace, &stream->backend_);
}

Result Storage::CreateStorage(std::string_view name, Storage* storage) const {
  return OpenElement(backend_, &StorageBackend::OpenStorage, name, ElementOpening::kReplace, &storage->backend_);
}

Result Storage::OpenOrCreateStream(std::string_view name, Stream* stream) const {
  const Result result = OpenStream(name, stream);
  return result == kStorageNotFound ? CreateStream(name, stream) : result;
}

Result Storage::OpenOrCreateStorage(std::string_view name, Storage* storage) const {
  const Storage parent = *this;  // `storage` may be this very object
  const Result result = parent.OpenStorage(name, storage);
  return result == kStorageNotFound ? parent.CreateStorage(name, storage) : result;
}

Result Storage::WriteStream(std::string_view name, const void* data, size_t size) const {
  Stream stream;
  RETURN_IF_FAILED(CreateStream(name, &stream));
  return stream.Write(data, size);
}

Result Storage::List(std::vector<StorageElement>* elements) const {
  elements->clear();
  return backend_ ? backend_->List(elements) : kStorageReverted;
}

Result Storage::Rename(std::string_view name, std::string_view new_name) const {
  if (!backend_) return kStorageReverted;
  std::u16string from;
  std::u16string to;
  RETURN_IF_FAILED(ToElementName(name, &from));
  RETURN_IF_FAILED(ToElementName(new_name, &to));
  return backend_->Rename(from, to);
}

Result Storage::Destroy(std::string_view name) const {
  if (!backend_) return kStorageReverted;
  std::u16string element_name;
  RETURN_IF_FAILED(ToElementName(name, &element_name));
  return backend_->Destroy(element_name);
}

CompoundFile::CompoundFile() = default;

CompoundFile::CompoundFile(CompoundFile&& other) noexcept = default;

CompoundFile& CompoundFile::operator=(CompoundFile&& other) noexcept {
  std::swap(backend_, other.backend_);
  std::swap(root_, other.root_);
  if (this != &other) IgnoreFailure(other.Close(), "what was moved away is closed with nobody to tell");
  return *this;
}

CompoundFile::~CompoundFile() { IgnoreFailure(Close(), "a writer that needs to know closes before it goes"); }

Result CompoundFile::Open(std::string_view path, StorageAccess access) {
  using enum CompoundBackend::Opening;
  RETURN_IF_FAILED(Close());
  RETURN_IF_FAILED(CompoundBackend::Open(path, access == StorageAccess::kRead ? kRead : kReadWrite, &backend_));
  root_.backend_ = backend_->Root();
  return kOk;
}

Result CompoundFile::Create(std::string_view path) { return Start(path, /*replace=*/true); }

Result CompoundFile::OpenOrCreate(std::string_view path) {
  const Result result = Open(path, StorageAccess::kReadWrite);
  return result == kStorageNotFound ? Start(path, /*replace=*/false) : result;
}

Result CompoundFile::Start(std::string_view path, bool replace) {
  using enum CompoundBackend::Opening;
  RETURN_IF_FAILED(Close());
  RETURN_IF_FAILED(CompoundBackend::Open(path, replace ? kCreate : kCreateNew, &backend_));
  root_.backend_ = backend_->Root();
  return kOk;
}

Result CompoundFile::Commit() {
  if (!backend_) return kStorageReverted;
  try {
    return backend_->Commit();
  } catch (const std::bad_alloc&) {  // the destructor comes here too
    return kStorageOutOfMemory;
  }
}

Result CompoundFile::Close() {
  if (!backend_) return kOk;
  const Result result = Commit();
  root_.Close();
  backend_.reset();
  return result;
}

}  // namespace zrbond::platform
