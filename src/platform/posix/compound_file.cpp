#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/compound_backend.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/posix/compound_tree.h"
#include "platform/posix/native_path.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/system_error.h"
#include "platform/return_if.h"
#include "platform/temporary_file.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

using posix::CompoundElement;
using ElementPtr = std::shared_ptr<CompoundElement>;

// The limit of the format with 512-byte sectors.
constexpr uint64_t kMaxStreamSize = std::numeric_limits<int32_t>::max();

#define RETURN_IF_ERROR_AS_STORAGE(expression) RETURN_IF_FAILED(StorageResultOf((expression), kStorageWriteFault))

// What all open elements of one file share.
struct FileState {
  bool is_writable = false;
  bool is_changed = false;
};

// Holds an element open, and with it the storages above.
class OpenElement {
 public:
  OpenElement(ElementPtr element, std::shared_ptr<FileState> file, std::shared_ptr<StorageBackend> parent)
      : element_(std::move(element)), file_(std::move(file)), parent_(std::move(parent)) {
    element_->is_open = true;
  }
  OpenElement(const OpenElement&) = delete;
  OpenElement& operator=(const OpenElement&) = delete;
  ~OpenElement() { element_->is_open = false; }

 protected:
  [[nodiscard]] Result CheckUsable() const { return element_->is_reverted ? kStorageReverted : kOk; }

  [[nodiscard]] Result CheckWritable() const {
    RETURN_IF_FAILED(CheckUsable());
    return file_->is_writable ? kOk : kStorageAccessDenied;
  }

  const ElementPtr element_;
  const std::shared_ptr<FileState> file_;

 private:
  const std::shared_ptr<StorageBackend> parent_;
};

class TreeStream final : public StreamBackend, public OpenElement {
 public:
  using OpenElement::OpenElement;

  [[nodiscard]] Result Read(void* buffer, size_t size, size_t* count) override {
    RETURN_IF_FAILED(CheckUsable());
    const uint64_t length = element_->Size();
    const size_t available = position_ < length ? std::min<uint64_t>(size, length - position_) : 0;
    RETURN_IF_FAILED(element_->Read(position_, buffer, available));
    position_ += available;
    *count = available;
    return kOk;
  }

  [[nodiscard]] Result Write(const void* data, size_t size) override {
    RETURN_IF_FAILED(CheckWritable());
    if (size == 0) return kOk;
    if (position_ > kMaxStreamSize || size > kMaxStreamSize - position_) return kStorageDiskFull;
    RETURN_IF_FAILED(element_->Load());

    Bytes& content = element_->content;
    const bool grows = position_ + size > content.size();
    if (grows) content.resize(position_ + size);
    if (grows || std::memcmp(&content[position_], data, size) != 0) file_->is_changed = true;
    std::memcpy(&content[position_], data, size);
    position_ += size;
    return kOk;
  }

  [[nodiscard]] Result Seek(uint64_t position) override {
    RETURN_IF_FAILED(CheckUsable());
    position_ = position;
    return kOk;
  }

 private:
  uint64_t position_ = 0;
};

// Its element is loaded.
class TreeStorage final : public StorageBackend, public OpenElement {
 public:
  using OpenElement::OpenElement;

  [[nodiscard]] Result OpenStream(const std::u16string& name, ElementOpening how,
                                  std::shared_ptr<StreamBackend>* stream) override {
    ElementPtr child;
    RETURN_IF_FAILED(how == ElementOpening::kReplace ? Replace(name, false, &child) : Find(name, false, &child));
    *stream = std::make_shared<TreeStream>(child, file_, shared_from_this());
    return kOk;
  }

  [[nodiscard]] Result OpenStorage(const std::u16string& name, ElementOpening how,
                                   std::shared_ptr<StorageBackend>* storage) override {
    ElementPtr child;
    RETURN_IF_FAILED(how == ElementOpening::kReplace ? Replace(name, true, &child) : Find(name, true, &child));
    RETURN_IF_FAILED(child->Load());
    *storage = std::make_shared<TreeStorage>(child, file_, shared_from_this());
    return kOk;
  }

  [[nodiscard]] Result List(std::vector<StorageElement>* elements) override {
    RETURN_IF_FAILED(CheckUsable());
    for (const auto& [name, child] : element_->children.Ordered()) {
      elements->push_back({Utf16ToUtf8(name), child->is_storage, child->Size()});
    }
    return kOk;
  }

  [[nodiscard]] Result Rename(const std::u16string& name, const std::u16string& new_name) override {
    RETURN_IF_FAILED(CheckWritable());
    auto& children = element_->children;
    if (children.Find(new_name)) return kStorageAlreadyExists;
    const ElementPtr found = children.Find(name);
    if (!found) return kStorageNotFound;
    if (found->is_open) return kStorageAccessDenied;
    children.Remove(name);
    children.Add(new_name, found);
    file_->is_changed = true;
    return kOk;
  }

  [[nodiscard]] Result Destroy(const std::u16string& name) override {
    RETURN_IF_FAILED(CheckWritable());
    const ElementPtr found = element_->children.Find(name);
    if (!found) return kStorageNotFound;
    found->Revert();
    element_->children.Remove(name);
    file_->is_changed = true;
    return kOk;
  }

 private:
  [[nodiscard]] Result Find(const std::u16string& name, bool is_storage, ElementPtr* child) const {
    RETURN_IF_FAILED(CheckUsable());
    const ElementPtr found = element_->children.Find(name);
    if (!found || found->is_storage != is_storage) return kStorageNotFound;
    if (found->is_open) return kStorageAccessDenied;
    *child = found;
    return kOk;
  }

  [[nodiscard]] Result Replace(const std::u16string& name, bool is_storage, ElementPtr* child) {
    const Result destroyed = Destroy(name);
    if (destroyed != kStorageNotFound) RETURN_IF_FAILED(destroyed);
    *child = std::make_shared<CompoundElement>(is_storage);
    element_->children.Add(name, *child);
    file_->is_changed = true;
    return kOk;
  }
};

class TreeFile final : public CompoundBackend {
 public:
  ~TreeFile() override {
    root_->Revert();
    IgnoreFailure(file_.Close(), "before the unnamed file goes; nothing unsaved is left in it");
  }

  [[nodiscard]] Result OpenExisting(std::string_view path, bool is_writable) {
    RETURN_IF_FAILED(Claim(path, is_writable ? OpenMode::kReadWrite : OpenMode::kRead));
    path_ = posix::RealPath(posix::NativePath(path));  // the current folder may change before the commit
    return posix::ReadCompoundTree(file_, &root_);
  }

  // An old file stays as it is until the first commit. A new one is written beside its place and gets its name only
  // when it is whole: an empty file under that name would be refused by every later opening.
  [[nodiscard]] Result Create(std::string_view path, bool replace) {
    state_->is_changed = true;
    const Result result = Claim(path, OpenMode::kReadWrite);
    if (Succeeded(result) && !replace) return kStorageShareViolation;
    if (result != kStorageNotFound) {
      path_ = posix::RealPath(posix::NativePath(path));
      return result;
    }
    const std::string native_path = posix::NativePath(path);
    const std::string folder = posix::RealPath(FolderOf(native_path).empty() ? "." : FolderOf(native_path));
    if (folder.empty()) return kStoragePathNotFound;
    path_ = JoinPath(folder, FileNameOf(native_path));
    RETURN_IF_FAILED(StorageResultOf(unnamed_.CreateIn(folder, "~"), kStorageWriteFault));
    return Claim(unnamed_.path(), OpenMode::kReadWrite);
  }

  std::shared_ptr<StorageBackend> Root() override { return std::make_shared<TreeStorage>(root_, state_, nullptr); }

  [[nodiscard]] Result Commit() override {
    if (!state_->is_changed) return kOk;
    RETURN_IF_FAILED(posix::WriteCompoundTree(*root_, [&](ByteSpan bytes) {
      return unnamed_.path().empty()
                 ? StorageResultOf(posix::ReplaceContent(path_, AsText(bytes), Sharing::kNone, &file_),
                                   kStorageWriteFault)
                 : Name(bytes);
    }));
    state_->is_changed = false;
    return kOk;
  }

 private:
  [[nodiscard]] Result Claim(std::string_view path, OpenMode mode) {
    RETURN_IF_FAILED(StorageResultOf(file_.Open(path, mode, Sharing::kNone), kStorageReadFault));
    state_->is_writable = mode != OpenMode::kRead;
    return kOk;
  }

  // Gives the new file its content and then its name, unless somebody else has created one meanwhile.
  [[nodiscard]] Result Name(ByteSpan bytes) {
    RETURN_IF_ERROR_AS_STORAGE(file_.Seek(0));
    RETURN_IF_ERROR_AS_STORAGE(file_.Truncate());
    RETURN_IF_ERROR_AS_STORAGE(file_.Write(bytes.data(), bytes.size()));
    RETURN_IF_ERROR_AS_STORAGE(file_.Flush());
    if (link(unnamed_.path().c_str(), path_.c_str()) != 0) {
      return StorageResultOf(posix::LastError(), kStorageWriteFault);  // a name just taken is a share violation
    }
    unlink(unnamed_.path().c_str());
    unnamed_.Release();
    return StorageResultOf(posix::FlushFolderOf(path_), kStorageWriteFault);
  }

  TemporaryFile unnamed_;  // while a new file has no name yet; the open file is this one
  File file_;
  std::string path_;
  const std::shared_ptr<FileState> state_ = std::make_shared<FileState>();
  ElementPtr root_ = std::make_shared<CompoundElement>(true);
};

}  // namespace

Result CompoundBackend::Open(std::string_view path, Opening how, std::unique_ptr<CompoundBackend>* file) {
  auto opened = std::make_unique<TreeFile>();
  const bool creates = how == Opening::kCreate || how == Opening::kCreateNew;
  RETURN_IF_FAILED(creates ? opened->Create(path, how == Opening::kCreate)
                           : opened->OpenExisting(path, how == Opening::kReadWrite));
  *file = std::move(opened);
  return kOk;
}

}  // namespace zrbond::platform
