// A connector's folders, as handed to the host. Each object has its own copy of what it describes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "connectors/sessions/accessors.h"
#include "connectors/sessions/folder_record.h"
#include "runtime/interface/runtime_object.h"
#include "zrbond/folders.h"

namespace zrbond {

// Expires when the connector's folder session ends. Without one, a folder tells about itself but not of its relatives.
using FolderAccessorLink = std::weak_ptr<const CFolderAccessor>;

class CFolderImpl final : public IFolder, public CRuntimeObject {
 public:
  // Without `parent`, the connector is asked for it on first need.
  CFolderImpl(FolderAccessorLink accessor, std::optional<FolderRecord> parent, FolderRecord record)
      : accessor_(std::move(accessor)), parent_record_(std::move(parent)), record_(std::move(record)) {}

  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetFlags(uint32_t* flags) override;
  [[nodiscard]] Result GetSectionType(uint32_t* type) override;
  [[nodiscard]] Result GetId(void* buffer, int32_t* size) override;
  [[nodiscard]] Result GetParent(IFolder** parent) override;
  [[nodiscard]] Result GetSubFolders(IFolderList** folders) override;
  void Release() override { delete this; }

 private:
  [[nodiscard]] Result GetAccessor(std::shared_ptr<const CFolderAccessor>* accessor) const;

  FolderAccessorLink accessor_;
  std::optional<FolderRecord> parent_record_;
  FolderRecord record_;
};

// To be adopted by the object that hands it out.
class CFolderListImpl final : public IFolderList, public CRuntimeObject {
 public:
  // `parent` is given when all of `folders` lie directly in it.
  CFolderListImpl(FolderAccessorLink accessor, std::optional<FolderRecord> parent, std::vector<FolderRecord> folders)
      : accessor_(std::move(accessor)), parent_record_(std::move(parent)), folders_(std::move(folders)) {}

  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IFolder** folder) override;
  void Release() override { delete this; }

 private:
  [[nodiscard]] Result CheckHasFolders() const;

  FolderAccessorLink accessor_;
  std::optional<FolderRecord> parent_record_;
  std::vector<FolderRecord> folders_;
};

}  // namespace zrbond
