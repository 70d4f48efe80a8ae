// Accessors put the library's questions to a connector on one open session, and hand out copies of its answers.
//
// They give SE_E_INVALID_OBJECT_STATE when the session has no handle or the module lacks the entry point, and
// SE_E_CONNECTOR_REQUEST_FAILED for a reply that is missing or cut short. So after a success the output is filled.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "connectors/sessions/connector_call.h"
#include "connectors/sessions/folder_record.h"
#include "peers/connector_requests.h"
#include "tables/table_records.h"
#include "zrbond/result_codes.h"

namespace zrbond {

// The section that an accessor works on.
struct SectionKey {
  int32_t type = 0;
  int32_t sub_type = 0;

  friend auto operator<=>(const SectionKey&, const SectionKey&) = default;
};

class CConnectorInfoAccessor {
 public:
  explicit CConnectorInfoAccessor(const ConnectorLink& link) : link_(link) {}

  // A host's own question. `second_value` may be null.
  [[nodiscard]] Result QueryRaw(uint32_t id, uint32_t* value, uint32_t* second_value) const;
  // One of the kInfo... questions; SE_E_NULL_POINTER for any other id.
  [[nodiscard]] Result QueryInfo(uint32_t id, uintptr_t* value) const;

 private:
  [[nodiscard]] Result Query(ConnectorInfoRequest* request) const;

  ConnectorLink link_;
};

// What searches of a connector's folders for their keys would give, from one walk of them all.
struct FolderTree {
  struct Place {
    FolderRecord folder;
    std::string path;
  };

  // As CFolderAccessor::LocateFolderByKey below the walk's parent.
  [[nodiscard]] Result Locate(const FolderKey& key, FolderRecord* folder, std::string* path) const;

  std::map<std::string, Place, std::less<>> found;   // by the keys' significant bytes
  Result not_found = SE_E_CONNECTOR_REQUEST_FAILED;  // the result for a key that the walk did not meet
};

// A null `parent` stands for the top level.
class CFolderAccessor {
 public:
  // `system` is followed by its sections and outlives the accessor.
  CFolderAccessor(const ConnectorLink& link, SystemRecord* system, SectionKey section)
      : link_(link), system_(system), section_(section) {}

  // `option` is kListChildFolders or kListAllFolders. A success gives at least one folder: none is
  // SE_E_CONNECTOR_REQUEST_FAILED at the top level and SE_E_FOLDER_NOT_SELECTABLE below a parent.
  [[nodiscard]] Result WhatFolders(const FolderRecord* parent, std::vector<FolderRecord>* folders,
                                   uint32_t option) const;

  // By FolderKey::Number. After SE_E_CONNECTOR_NO_DATA, the two searches below can still find the folder.
  [[nodiscard]] Result WhatFolder(uint32_t number, FolderRecord* folder) const;
  // SE_E_NO_FOLDER for a top-level folder.
  [[nodiscard]] Result WhatParentFolder(uint32_t number, FolderRecord* parent) const;

  // Searches the folders below `parent` depth first; SE_E_CONNECTOR_REQUEST_FAILED when the key is not among them, or
  // SE_E_CANCELLED. `path` becomes the names on the way, "A\B\C"; for a direct child of `parent` it is "\A".
  [[nodiscard]] Result LocateFolderByKey(const FolderRecord* parent, FolderRecord* folder, const FolderKey& key,
                                         std::string* path) const;
  // Walks all folders below `parent` as LocateFolderByKey searches them, for many keys at the cost of one search.
  void WalkFolders(const FolderRecord* parent, FolderTree* tree) const;
  // The same search for the folder in which the key is listed; SE_E_NO_FOLDER when that is the top level. Each call
  // searches anew: a walk kept between calls would answer for folders that have since been removed or moved.
  [[nodiscard]] Result FindParentOfKey(const FolderRecord* parent, FolderRecord* found, const FolderKey& key) const;

 private:
  using FolderEntryPoint = ConnectorEntryPoint<FolderRequestBlock*>;

  // The part of a request that differs from call to call.
  struct Question {
    const FolderInfo* parent = nullptr;
    uint32_t option = 0;
    uint32_t number = 0;
  };

  [[nodiscard]] Result Call(FolderEntryPoint entry_point, const AnswerRules& rules, const Question& question,
                            ConnectorBlock* reply) const;
  [[nodiscard]] Result AskForOne(FolderEntryPoint entry_point, std::span<const AnswerMeaning> meanings, uint32_t number,
                                 FolderRecord* folder) const;

  ConnectorLink link_;
  SystemRecord* system_;
  SectionKey section_;
};

class CFieldAccessor {
 public:
  // `system` is followed by its sections and outlives the accessor.
  CFieldAccessor(const ConnectorLink& link, SystemRecord* system, SectionKey section)
      : link_(link), system_(system), section_(section) {}

  // Shows the connector the section's `fields` and asks which it has now. `updated` is empty when it leaves them as
  // they are. `text` goes to the connector unchanged. SE_E_CODE_15368 when the connector has no such section.
  [[nodiscard]] Result UpdateFields(std::span<const FieldRecord> fields, const char* text,
                                    std::vector<FieldRecord>* updated) const;

 private:
  SectionRecord* FindOwnSection() const;
  FieldUpdateRequestBlock MakeRequest(SectionRecord* section) const;

  ConnectorLink link_;
  SystemRecord* system_;
  SectionKey section_;
};

}  // namespace zrbond
