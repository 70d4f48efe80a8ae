/*
 * Implements compound files on the system's structured storage. CompoundBackend::Open yields a
 * SystemFile, whose root SystemStorage hands out streams and nested storages; each of these keeps
 * its parent alive through a shared pointer. The file's destructor closes the root even if
 * elements still hold it, and the root then answers kStorageReverted. The mode chosen at opening
 * is passed down to nested storages and decides whether changes are refused.
 */
#include <algorithm>

#include "platform/compound_backend.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/temporary_file.h"
#include "platform/windows/com.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::ComPtr;
using windows::ResultOf;
using windows::Wide;

// Exclusive sharing is what the system demands for elements inside a storage, so the same modes
// serve the root and everything below it. Without STGM_TRANSACTED the storages work in direct
// mode, where changes are not held back until a commit.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadWriteMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCreateMode = STGM_CREATE | kReadWriteMode;

// No stream of the format is longer.
ULONG Portion(size_t size) { return static_cast<ULONG>(std::min<size_t>(size, MAXLONG)); }

// The system has several answers for that, some of them unspecific.
bool IsInUse(std::string_view path) {
  // Asking for no sharing makes the attempt collide with a handle that is open elsewhere for
  // reading or writing.
  return File().Open(path, OpenMode::kRead, Sharing::kNone) == Error::kSharingViolation;
}

class SystemStream final : public StreamBackend {
 public:
  SystemStream(ComPtr<IStream> stream, std::shared_ptr<StorageBackend> parent)
      : parent_(std::move(parent)), stream_(std::move(stream)) {}

  // Makes one call at most, so a count below size is a normal result near the end of the stream. A
  // size of zero succeeds without asking the system.
  [[nodiscard]] Result Read(void* buffer, size_t size, size_t* count) override {
    ULONG moved = 0;
    if (size > 0) RETURN_IF_FAILED(ResultOf(stream_->Read(buffer, Portion(size), &moved)));
    *count = moved;
    return kOk;
  }

  [[nodiscard]] Result Write(const void* data, size_t size) override {
    ULONG moved = 0;
    if (size > 0) RETURN_IF_FAILED(ResultOf(stream_->Write(data, Portion(size), &moved)));
    // A short write counts as a full disk even when the system reported success. Nothing is taken
    // back: the bytes that fitted stay written.
    return moved == size ? kOk : kStorageDiskFull;
  }

  [[nodiscard]] Result Seek(uint64_t position) override {
    return stream_->Seek({.QuadPart = static_cast<LONGLONG>(position)}, STREAM_SEEK_SET, nullptr);
  }

 private:
  // The system reverts an element when the storage above it is released.
  const std::shared_ptr<StorageBackend> parent_;
  // Declared after parent_ and therefore destroyed before it, so the stream is released while its
  // storage still exists.
  const ComPtr<IStream> stream_;
};

// A storage of the file, either the root, which has no parent, or a nested one. It must be owned
// by a shared pointer, because elements are given shared_from_this() as their parent.
class SystemStorage final : public StorageBackend {
 public:
  SystemStorage(ComPtr<IStorage> storage, DWORD mode, std::shared_ptr<StorageBackend> parent)
      : parent_(std::move(parent)), storage_(std::move(storage)), mode_(mode) {}

  [[nodiscard]] Result OpenStream(const std::u16string& name, ElementOpening how,
                                  std::shared_ptr<StreamBackend>* stream) override {
    // Replacing an element changes this storage and needs write access; opening an existing one
    // only needs a storage that has not been closed.
    RETURN_IF_FAILED(how == ElementOpening::kReplace ? CheckWritable() : CheckUsable());
    ComPtr<IStream> opened;
    // STGM_CREATE in kCreateMode discards an element that already has the name. An existing stream
    // is opened with the mode of its storage, so below a read-only root it is read-only too.
    RETURN_IF_FAILED(ResultOf(how == ElementOpening::kReplace
                                  ? storage_->CreateStream(Wide(name).c_str(), kCreateMode, 0, 0, opened.Receive())
                                  : storage_->OpenStream(Wide(name).c_str(), nullptr, mode_, 0, opened.Receive())));
    *stream = std::make_shared<SystemStream>(std::move(opened), shared_from_this());
    return kOk;
  }

  [[nodiscard]] Result OpenStorage(const std::u16string& name, ElementOpening how,
                                   std::shared_ptr<StorageBackend>* storage) override {
    RETURN_IF_FAILED(how == ElementOpening::kReplace ? CheckWritable() : CheckUsable());
    ComPtr<IStorage> opened;
    // The new object gets mode_ and not kCreateMode, so that STGM_CREATE is not carried into later
    // openings below it. CheckWritable has already ensured that a storage being created sits in a
    // writable one.
    RETURN_IF_FAILED(
        ResultOf(how == ElementOpening::kReplace
                     ? storage_->CreateStorage(Wide(name).c_str(), kCreateMode, 0, 0, opened.Receive())
                     : storage_->OpenStorage(Wide(name).c_str(), nullptr, mode_, nullptr, 0, opened.Receive())));
    *storage = std::make_shared<SystemStorage>(std::move(opened), mode_, shared_from_this());
    return kOk;
  }

  [[nodiscard]] Result List(std::vector<StorageElement>* elements) override {
    RETURN_IF_FAILED(CheckUsable());
    ComPtr<IEnumSTATSTG> walk;
    RETURN_IF_FAILED(ResultOf(storage_->EnumElements(0, nullptr, 0, walk.Receive())));
    for (;;) {
      STATSTG status = {};
      const HRESULT result = walk->Next(1, &status, nullptr);
      // S_FALSE means that the elements are exhausted and becomes kOk. After a real failure the
      // elements found so far remain in the list.
      if (result != S_OK) return FAILED(result) ? result : kOk;
      // The system allocates the name for the caller, who has to free it; the owner does so on
      // each turn, also when push_back throws.
      const TaskPtr<wchar_t> name(status.pwcsName);
      const bool is_storage = status.type == STGTY_STORAGE;
      elements->push_back(
          {windows::Narrow(name ? name.get() : L""), is_storage, is_storage ? 0 : status.cbSize.QuadPart});
    }
  }

  [[nodiscard]] Result Rename(const std::u16string& name, const std::u16string& new_name) override {
    RETURN_IF_FAILED(CheckWritable());
    return storage_->RenameElement(Wide(name).c_str(), Wide(new_name).c_str());
  }

  [[nodiscard]] Result Destroy(const std::u16string& name) override {
    RETURN_IF_FAILED(CheckWritable());
    return storage_->DestroyElement(Wide(name).c_str());
  }

  // For the root.
  [[nodiscard]] Result Commit() { return mode_ == kReadMode ? kOk : storage_->Commit(STGC_DEFAULT); }
  // Lets go of the system's storage while this object may live on as the parent of open elements.
  // From then on CheckUsable refuses further work on it.
  void Close() { storage_.Reset(); }

 private:
  [[nodiscard]] Result CheckUsable() const { return storage_ ? kOk : kStorageReverted; }

  // Tests for a closed storage first, so a closed read-only one reports kStorageReverted, not
  // kStorageAccessDenied.
  [[nodiscard]] Result CheckWritable() const {
    RETURN_IF_FAILED(CheckUsable());
    return mode_ == kReadMode ? kStorageAccessDenied : kOk;
  }

  const std::shared_ptr<StorageBackend> parent_;
  ComPtr<IStorage> storage_;
  const DWORD mode_;
};

class SystemFile final : public CompoundBackend {
 public:
  SystemFile(ComPtr<IStorage> root, DWORD mode)
      : root_(std::make_shared<SystemStorage>(std::move(root), mode, nullptr)) {}
  // Streams and storages handed out earlier may keep root_ alive, so dropping the pointer alone
  // might leave the file open and locked.
  ~SystemFile() override { root_->Close(); }

  std::shared_ptr<StorageBackend> Root() override { return root_; }
  [[nodiscard]] Result Commit() override { return root_->Commit(); }

 private:
  const std::shared_ptr<SystemStorage> root_;
};

// A new file is made whole under a temporary name beside its place, committed and released, and only then given its
// name: created in place, a full disk or a kill would leave an empty or torn file there that every later opening
// refuses. The system's storage holds its file without delete sharing, so the file cannot be renamed while it is open
// and is opened again under its name.
[[nodiscard]] Result CreateBeside(std::string_view path, bool replace, ComPtr<IStorage>* root) {
  // It has to be in the target's own folder: the move below does not allow copying, so it would
  // fail across volumes.
  TemporaryFile unnamed;
  RETURN_IF_FAILED(StorageResultOf(unnamed.CreateIn(FolderOf(path), "~"), kStorageWriteFault));
  {
    ComPtr<IStorage> created;
    RETURN_IF_FAILED(
        ResultOf(StgCreateDocfile(windows::WidePath(unnamed.path()).c_str(), kCreateMode, 0, created.Receive())));
    RETURN_IF_FAILED(ResultOf(created->Commit(STGC_DEFAULT)));
  }
  const std::wstring wide_path = windows::WidePath(path);
  // Without the replace flag the move fails if the target exists, and this is what keeps
  // kCreateNew from overwriting a file.
  const DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(windows::WidePath(unnamed.path()).c_str(), wide_path.c_str(), how)) {
    return IsInUse(path) ? kStorageShareViolation : StorageResultOf(windows::LastError(), kStorageWriteFault);
  }
  // The file now stands under its final name, so the temporary gives it up. If the opening below
  // fails, the new file stays there, complete and empty.
  unnamed.Release();
  return StgOpenStorage(wide_path.c_str(), nullptr, kReadWriteMode, nullptr, 0, root->Receive());
}

}  // namespace

Result CompoundBackend::Open(std::string_view path, Opening how, std::unique_ptr<CompoundBackend>* file) {
  const std::wstring wide_path = windows::WidePath(path);
  const DWORD mode = how == Opening::kRead ? kReadMode : kReadWriteMode;
  // Checked before anything is created, so a read-only target gets the same answer in each writing
  // mode.
  if (mode != kReadMode && windows::IsReadOnly(wide_path)) return kStorageAccessDenied;
  ComPtr<IStorage> root;
  const bool creates = how == Opening::kCreate || how == Opening::kCreateNew;
  const HRESULT result = creates ? CreateBeside(path, how == Opening::kCreate, &root)
                                 : StgOpenStorage(wide_path.c_str(), nullptr, mode, nullptr, 0, root.Receive());
  // A sharing conflict takes precedence over whatever the system answered. On failure *file is
  // left as it was.
  if (FAILED(result)) return IsInUse(path) ? kStorageShareViolation : result;
  *file = std::make_unique<SystemFile>(std::move(root), mode);
  return kOk;
}

}  // namespace zrbond::platform
