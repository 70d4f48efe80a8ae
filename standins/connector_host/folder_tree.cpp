#include "connector_host/folder_tree.h"

#include <iterator>
#include <string_view>

#include "connector_host/folder_key.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "zrbond/folders.h"

namespace zrbond::standin {
namespace {

// In the order of kFolderSpecialKinds. The first is also the preferred folder.
constexpr std::string_view kSpecialFolders[] = {"Inbox", "Outbox", "Sent", "Drafts", "Trash"};
static_assert(std::size(kSpecialFolders) == std::size(kFolderSpecialKinds));

uint32_t SpecialFlagsOf(std::string_view path) {
  for (size_t kind = 0; kind < std::size(kSpecialFolders); ++kind) {
    if (path == kSpecialFolders[kind]) return kFolderSpecialKinds[kind] | (kind == 0 ? kFolderPreferred : 0);
  }
  return 0;
}

void AddFoldersBelow(const std::string& root, const std::string& parent_path, std::vector<DiskFolder>* folders) {
  std::vector<std::string> names;
  IgnoreFailure(platform::ListFolder(platform::JoinPath(root, parent_path), &names),
                "a folder that is missing or cannot be listed has no subfolders");
  for (const std::string& name : names) {
    const std::string path = parent_path.empty() ? name : parent_path + '/' + name;
    if (!platform::IsFolder(platform::JoinPath(root, path))) continue;
    const size_t position = folders->size();
    folders->push_back({name, path, parent_path, FolderKeyOf(path), SpecialFlagsOf(path)});
    AddFoldersBelow(root, path, folders);
    if (folders->size() > position + 1) (*folders)[position].flags |= kFolderHasSubFolders;
  }
}

}  // namespace

std::vector<DiskFolder> ListFolderTree(const std::string& root) {
  std::vector<DiskFolder> folders;
  AddFoldersBelow(root, "", &folders);
  return folders;
}

}  // namespace zrbond::standin
