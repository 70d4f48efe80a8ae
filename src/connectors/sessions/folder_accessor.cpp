#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "connectors/sessions/accessor_call.h"
#include "connectors/sessions/accessors.h"
#include "runtime/errors/guard.h"
#include "runtime/profile/profile.h"
#include "zrbond/folders.h"

namespace zrbond {
namespace {

constexpr AnswerMeaning kWhatFolderMeanings[] = {{kConnectorNoData, SE_E_CONNECTOR_NO_DATA}};
constexpr AnswerMeaning kWhatParentFolderMeanings[] = {{kConnectorNoData, SE_E_CONNECTOR_NO_DATA},
                                                       {kConnectorNoFolder, SE_E_NO_FOLDER}};

[[nodiscard]] Result ReadFolderList(ByteSpan reply, std::vector<FolderRecord>* folders) {
  ByteReader reader(reply);
  const std::optional<uint32_t> count = reader.Read<uint32_t>();
  if (!count) return SE_E_CONNECTOR_REQUEST_FAILED;
  if (*count == 0) return kOk;
  const auto entries = reader.Seek(kFolderListOffset) ? reader.ReadArray<FolderInfo>(*count) : std::nullopt;
  if (!entries) return SE_E_CONNECTOR_REQUEST_FAILED;

  std::vector<FolderRecord> copies;
  for (const FolderInfo& entry : *entries) RETURN_IF_FAILED(DuplicateFolderInfo(&copies.emplace_back(), entry));
  *folders = std::move(copies);
  return kOk;
}

// The name and the key of a single folder are the caller's to free.
[[nodiscard]] Result TakeFolder(ByteSpan reply, FolderRecord* folder) {
  const std::optional<FolderInfo> info = ByteReader(reply).Read<FolderInfo>();
  if (!info) return SE_E_CONNECTOR_REQUEST_FAILED;
  const platform::HeapPtr<char> name(const_cast<char*>(info->name));
  const platform::HeapPtr<char> key(const_cast<char*>(info->key));
  return DuplicateFolderInfo(folder, *info);
}

// A depth-first search of a connector's folders, which ends at the first folder that `is_wanted` accepts, given the
// folders from where the search began down to it.
class FolderSearch {
 public:
  using Test = std::function<bool(const std::vector<FolderRecord>& way)>;

  FolderSearch(const CFolderAccessor& accessor, Test is_wanted)
      : accessor_(accessor), is_wanted_(std::move(is_wanted)) {}

  [[nodiscard]] Result Below(const FolderRecord* parent) {
    std::vector<FolderRecord> children;
    const Result listed = accessor_.WhatFolders(parent, &children, kListChildFolders);
    if (Failed(listed)) return listed == SE_E_CANCELLED ? listed : SE_E_CONNECTOR_REQUEST_FAILED;

    Result last_descent = SE_E_CONNECTOR_REQUEST_FAILED;
    for (const FolderRecord& child : children) {
      way_.push_back(child);
      if (is_wanted_(way_)) return kOk;
      if (way_.size() > kMaxDepth) endless_ = true;
      if (!endless_ && (child.flags & kFolderHasSubFolders)) last_descent = Below(&child);
      if (endless_) return SE_E_CONNECTOR_REQUEST_FAILED;
      if (Succeeded(last_descent)) return kOk;
      way_.pop_back();
    }
    return last_descent;
  }

  // After a success, the folders from where the search began down to the one found.
  const std::vector<FolderRecord>& way() const { return way_; }

 private:
  // A connector that lists a folder below itself would otherwise be searched until the stack is used up.
  static constexpr size_t kMaxDepth = 256;

  const CFolderAccessor& accessor_;
  Test is_wanted_;
  std::vector<FolderRecord> way_;
  bool endless_ = false;
};

FolderSearch::Test HasKey(const FolderKey& key) {
  return [&key](const std::vector<FolderRecord>& way) { return way.back().key == key; };
}

std::string PathOf(const std::vector<FolderRecord>& way) {
  std::string path;
  for (const FolderRecord& folder : way) path += '\\' + folder.name;
  return way.size() > 1 ? path.substr(1) : path;
}

}  // namespace

Result CFolderAccessor::WhatFolders(const FolderRecord* parent, std::vector<FolderRecord>* folders,
                                    uint32_t option) const {
  folders->clear();
  const FolderInfo parent_view = parent ? parent->View() : FolderInfo{};
  ConnectorBlock reply;
  const Result answered =
      Call(kZRWhatFolders, kAccessorRules, {.parent = parent ? &parent_view : nullptr, .option = option}, &reply);
  RETURN_IF_FAILED(answered);
  RETURN_IF_FAILED(ReadFolderList(reply.Bytes(), folders));
  if (folders->empty()) return parent ? SE_E_FOLDER_NOT_SELECTABLE : SE_E_CONNECTOR_REQUEST_FAILED;
  return answered;
}

Result CFolderAccessor::WhatFolder(uint32_t number, FolderRecord* folder) const {
  return AskForOne(kZRWhatFolder, kWhatFolderMeanings, number, folder);
}

Result CFolderAccessor::WhatParentFolder(uint32_t number, FolderRecord* parent) const {
  return AskForOne(kZRWhatParentFolder, kWhatParentFolderMeanings, number, parent);
}

Result CFolderAccessor::LocateFolderByKey(const FolderRecord* parent, FolderRecord* folder, const FolderKey& key,
                                          std::string* path) const {
  FolderSearch search(*this, HasKey(key));
  RETURN_IF_FAILED(search.Below(parent));
  *path = PathOf(search.way());
  *folder = search.way().back();
  return kOk;
}

void CFolderAccessor::WalkFolders(const FolderRecord* parent, FolderTree* tree) const {
  tree->found.clear();
  // Only the first place where the walk meets a key counts, as it is where a search for that key would stop.
  FolderSearch walk(*this, [tree](const std::vector<FolderRecord>& way) {
    tree->found.try_emplace(std::string(way.back().key.Significant()), FolderTree::Place{way.back(), PathOf(way)});
    return false;
  });
  tree->not_found = walk.Below(parent);
}

Result FolderTree::Locate(const FolderKey& key, FolderRecord* folder, std::string* path) const {
  const auto place = found.find(key.Significant());
  if (place == found.end()) return not_found;
  *folder = place->second.folder;
  *path = place->second.path;
  return kOk;
}

Result CFolderAccessor::FindParentOfKey(const FolderRecord* parent, FolderRecord* found, const FolderKey& key) const {
  FolderSearch search(*this, HasKey(key));
  if (Failed(search.Below(parent))) return SE_E_CONNECTOR_REQUEST_FAILED;
  const std::vector<FolderRecord>& way = search.way();
  const FolderRecord* listed_in = way.size() > 1 ? &way[way.size() - 2] : parent;
  if (!listed_in) return SE_E_NO_FOLDER;
  *found = *listed_in;
  return kOk;
}

Result CFolderAccessor::AskForOne(FolderEntryPoint entry_point, std::span<const AnswerMeaning> meanings,
                                  uint32_t number, FolderRecord* folder) const {
  const AnswerRules rules = {.entry_point_missing = SE_E_INVALID_OBJECT_STATE,
                             .fallback = SE_E_CONNECTOR_REQUEST_FAILED,
                             .general_meanings = false,
                             .listed = meanings,
                             .needs_answer_0 = true};
  ConnectorBlock reply;
  RETURN_IF_FAILED(Call(entry_point, rules, {.number = number}, &reply));
  return TakeFolder(reply.Bytes(), folder);
}

Result CFolderAccessor::Call(FolderEntryPoint entry_point, const AnswerRules& rules, const Question& question,
                             ConnectorBlock* reply) const {
  RETURN_IF_FAILED(CheckUsable(link_));
  CZRXProfile profile(link_.configuration->GetProfilePath());
  FolderRequestBlock request{.parent = question.parent,
                             .section_type = section_.type,
                             .option = question.option,
                             .reply = reply->handle(),
                             .one_3136 = 1,
                             .one_3138 = 1,
                             .profile = &profile,
                             .session = link_.session,
                             .system = system_,
                             .section_sub_type = section_.sub_type,
                             .folder_number = question.number};
  NameConfiguration(*link_.configuration, &request);
  return CallConnector(link_, entry_point, rules, &request.error, &request);
}

}  // namespace zrbond
