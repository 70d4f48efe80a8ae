// The entry points that list and look up a section's folders.
#include <algorithm>
#include <optional>

#include "connector_host/folder_list_reply.h"
#include "connector_host/session.h"
#include "peers/connector_requests.h"
#include "shared_memory.h"

namespace zrbond::standin {
namespace {

using Folders = std::vector<DiskFolder>;

Folders FoldersOf(const Session& session, const FolderRequestBlock& request) {
  const SectionRecord* section = FindSection(session.system, request.section_type, request.section_sub_type);
  return section ? ListFolderTree(session.PathOf(*section)) : Folders();
}

std::optional<DiskFolder> FindFolder(const Folders& folders, std::string DiskFolder::* member, std::string_view value) {
  const auto found =
      std::find_if(folders.begin(), folders.end(), [&](const DiskFolder& folder) { return folder.*member == value; });
  return found == folders.end() ? std::nullopt : std::optional(*found);
}

FolderInfo InfoOf(const DiskFolder& folder, const FolderRequestBlock& request) {
  return {.name = folder.name.c_str(),
          .section_type = static_cast<uint32_t>(request.section_type),
          .flags = folder.flags,
          .key_length = static_cast<uint32_t>(folder.key.size()),
          .key = folder.key.c_str()};
}

int32_t ListFolders(Session& session, FolderRequestBlock* request) {
  Folders folders = FoldersOf(session, *request);
  std::string top;
  if (const FolderInfo* parent = request->parent) {
    const auto found = FindFolder(folders, &DiskFolder::key, UpToNul({parent->key, parent->key_length}));
    if (!found) return kConnectorRequestFailed;
    top = found->path;
  }
  std::erase_if(folders, [&](const DiskFolder& folder) {
    if (request->option == kListChildFolders) return folder.parent_path != top;
    return !top.empty() && !folder.path.starts_with(top + '/');
  });
  session.listed_folders = std::move(folders);

  std::vector<FolderInfo> entries;
  for (const DiskFolder& folder : session.listed_folders) entries.push_back(InfoOf(folder, *request));
  *request->reply = MakeFolderListReply(entries);
  return 0;
}

int32_t GiveFolder(const std::optional<DiskFolder>& folder, FolderRequestBlock* request) {
  if (!folder) return kConnectorNoFolder;
  FolderInfo info = InfoOf(*folder, *request);
  info.name = AllocateText(platform::AllocateHeap, folder->name);
  info.key = AllocateText(platform::AllocateHeap, folder->key);
  *request->reply = AllocateGlobalCopy(BytesOf(info));
  return 0;
}

std::optional<DiskFolder> RequestedFolder(const Folders& folders, const FolderRequestBlock& request) {
  return FindFolder(folders, &DiskFolder::key, std::to_string(request.folder_number));
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRWhatFolders(FolderRequestBlock* request) {
  return WithSession(request->session, [&](Session& session) { return ListFolders(session, request); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRWhatFolder(FolderRequestBlock* request) {
  return WithSession(request->session, [&](const Session& session) {
    return GiveFolder(RequestedFolder(FoldersOf(session, *request), *request), request);
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRWhatParentFolder(FolderRequestBlock* request) {
  return WithSession(request->session, [&](const Session& session) {
    const Folders folders = FoldersOf(session, *request);
    const std::optional<DiskFolder> child = RequestedFolder(folders, *request);
    if (!child) return kConnectorRequestFailed;
    return GiveFolder(FindFolder(folders, &DiskFolder::path, child->parent_path), request);
  });
}

}  // namespace zrbond::standin
