#include "connectors/folders/folder.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

std::optional<FolderRecord> AskForParent(const CFolderAccessor& accessor, const FolderKey& key) {
  FolderRecord parent;
  Result result = accessor.WhatParentFolder(key.Number(), &parent);
  if (result == SE_E_CONNECTOR_NO_DATA) result = accessor.FindParentOfKey(nullptr, &parent, key);
  if (Failed(result)) return std::nullopt;
  return parent;
}

}  // namespace

Result CFolderImpl::GetName(Char* buffer, int32_t* size) {
  return Guarded([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    std::fill_n(buffer, *size, Char{});
    if (record_.name.empty()) {  // succeeds even without room for the terminator
      *size = 1;
      return kOk;
    }
    return CopyTextOut(platform::Utf8ToUtf16(record_.name), buffer, size);
  });
}

Result CFolderImpl::GetFlags(uint32_t* flags) {
  if (!flags) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *flags = record_.flags;
  return kOk;
}

Result CFolderImpl::GetSectionType(uint32_t* type) {
  if (!type) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *type = record_.section_type;
  return kOk;
}

Result CFolderImpl::GetId(void* buffer, int32_t* size) {
  if (!buffer || !size || *size < 1) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  const std::string& key = record_.key.bytes();
  const auto room = static_cast<size_t>(std::exchange(*size, static_cast<int32_t>(key.size())));
  std::memset(buffer, 0, room);
  if (room < key.size()) return SE_E_BUFFER_TOO_SMALL;
  key.copy(static_cast<char*>(buffer), key.size());
  return kOk;
}

Result CFolderImpl::GetParent(IFolder** parent) {
  return Guarded([&] {
    if (!parent) return SE_E_NULL_POINTER;
    std::shared_ptr<const CFolderAccessor> accessor;
    RETURN_IF_FAILED(GetAccessor(&accessor));
    *parent = nullptr;
    if (!parent_record_) parent_record_ = AskForParent(*accessor, record_.key);
    if (!parent_record_) return SE_E_NO_FOLDER;
    *parent = Adopt(std::make_unique<CFolderImpl>(accessor_, std::nullopt, *parent_record_));
    return kOk;
  });
}

Result CFolderImpl::GetSubFolders(IFolderList** folders) {
  return Guarded([&] {
    if (!folders) return SE_E_NULL_POINTER;
    std::shared_ptr<const CFolderAccessor> accessor;
    RETURN_IF_FAILED(GetAccessor(&accessor));
    if (!(record_.flags & kFolderHasSubFolders)) return SE_E_FOLDER_NOT_SELECTABLE;
    *folders = nullptr;
    std::vector<FolderRecord> children;
    RETURN_IF_FAILED(accessor->WhatFolders(&record_, &children, kListChildFolders));
    *folders = Adopt(std::make_unique<CFolderListImpl>(accessor_, record_, std::move(children)));
    return kOk;
  });
}

Result CFolderImpl::GetAccessor(std::shared_ptr<const CFolderAccessor>* accessor) const {
  RETURN_IF_FAILED(CheckValid());
  *accessor = accessor_.lock();
  return *accessor ? kOk : SE_E_INVALID_OBJECT_STATE;
}

Result CFolderListImpl::GetCount(int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckHasFolders());
  *count = static_cast<int32_t>(folders_.size());
  return kOk;
}

Result CFolderListImpl::GetItem(int32_t index, IFolder** folder) {
  return Guarded([&] {
    if (!folder) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckHasFolders());
    if (!InRange(index, folders_)) return SE_E_INDEX_OUT_OF_RANGE;
    *folder = Adopt(std::make_unique<CFolderImpl>(accessor_, parent_record_, folders_[index]));
    return kOk;
  });
}

Result CFolderListImpl::CheckHasFolders() const { return folders_.empty() ? SE_E_INVALID_OBJECT_STATE : CheckValid(); }

}  // namespace zrbond
