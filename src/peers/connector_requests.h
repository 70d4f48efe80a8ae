// The entry points by which the library asks a connector about itself, its folders and its fields. The conventions are
// those of connector_session.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "peers/connector_session.h"

namespace zrbond {

struct FieldRecord;
struct SectionRecord;

// The questions of an information query. A version takes two ids, each holding two 16-bit parts, high part first.
inline constexpr uint32_t kInfoValue = 0;
inline constexpr uint32_t kInfoVersion1 = 1;
inline constexpr uint32_t kInfoText = 3;  // the value is a text in task memory, which the caller frees
inline constexpr uint32_t kInfoVersion2 = 4;
inline constexpr uint32_t kInfoVersion3 = 6;
inline constexpr uint32_t kLastInfoId = 7;

// FolderRequestBlock::option.
inline constexpr uint32_t kListChildFolders = 0;
inline constexpr uint32_t kListAllFolders = 1;

ZRBOND_BEGIN_SHARED

struct ConnectorInfoRequest {
  ConnectorSessionHandle session;
  ReportedError error;
  uint32_t id;
  uint8_t is_information;  // 1 for the kInfo... ids, 0 for a host's own question
  uintptr_t value;         // answer
  uint32_t second_value;   // answer
};

// A folder as a connector describes it.
struct FolderInfo {
  uint32_t first_word;  // means something to the connector only
  const char* name;
  uint32_t section_type;  // of its items
  uint32_t flags;         // the kFolder... bits of zrbond/folders.h
  uint32_t key_length;
  const char* key;  // opaque bytes
  const char* extra;
};

struct FolderRequestBlock {
  const FolderInfo* parent;  // ZRWhatFolders only; null for the top level
  int32_t section_type;
  uint32_t option;                // ZRWhatFolders only
  platform::GlobalHandle* reply;  // receives a block that the caller frees
  char configuration_name[kPeerPathSize];
  char configuration_folder[kPeerPathSize];
  uint16_t one_3136;
  uint16_t one_3138;
  CZRXProfile* profile;  // holds only the profile's path, and lives only during the call
  uint16_t unused_3144;
  ConnectorSessionHandle session;
  ReportedError error;
  SystemRecord* system;
  int32_t section_sub_type;
  uint32_t folder_number;  // ZRWhatFolder and ZRWhatParentFolder: a folder's key, read as a decimal number
};

struct FieldUpdateRequestBlock {
  const char* text;
  // A block of FieldRecords, which stays the caller's, and their number. A module that has other fields puts a new
  // block here, which the caller frees too.
  platform::GlobalHandle* fields;
  uint32_t* field_count;
  uint32_t unused_12;
  SystemRecord* system;
  SectionRecord* section;
  const char* profile_path;
  uint16_t system_id;
  uint16_t section_id;
  char configuration_name[kPeerPathSize];
  // This and one_before_folder are 1 in every request, because the connector host module expects its request blocks
  // that way; the library gives them no meaning and never reads them back.
  uint16_t one_after_name;
  ConnectorSessionHandle session;
  CZRXProfile* profile;  // holds only the profile's path, and lives only during the call
  ReportedError error;
  uint16_t one_before_folder;
  char configuration_folder[kPeerPathSize];
};

// The caller frees each text and the array of ids with the task allocator. The array of texts stays the module's.
struct FieldValuesRequest {
  ConnectorSessionHandle session;
  const FieldRecord* field;
  char** texts;   // answer
  uint32_t* ids;  // answer
  int32_t count;  // answer
  int32_t section_type;
  int32_t section_sub_type;
  uint8_t unused_28[12];
};

// One entry of the answer of ZRQueryConnectorOptions. The entries and all that they point to lie in task memory.
struct ConnectorOption {
  uint32_t id;
  char* name;  // may be null
  char** values;
  int32_t value_count;
  uint32_t selected;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(ConnectorInfoRequest, 29);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorInfoRequest, error, 4);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorInfoRequest, id, 16);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorInfoRequest, is_information, 20);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorInfoRequest, value, 21);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorInfoRequest, second_value, 25);

ZRBOND_ASSERT_SHARED_SIZE(FolderInfo, 28);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, name, 4);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, section_type, 8);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, flags, 12);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, key_length, 16);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, key, 20);
ZRBOND_ASSERT_SHARED_OFFSET(FolderInfo, extra, 24);

ZRBOND_ASSERT_SHARED_SIZE(FolderRequestBlock, 3174);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, section_type, 4);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, option, 8);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, reply, 12);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, configuration_name, 16);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, configuration_folder, 1576);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, one_3136, 3136);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, one_3138, 3138);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, profile, 3140);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, session, 3146);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, error, 3150);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, system, 3162);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, section_sub_type, 3166);
ZRBOND_ASSERT_SHARED_OFFSET(FolderRequestBlock, folder_number, 3170);

ZRBOND_ASSERT_SHARED_SIZE(FieldUpdateRequestBlock, 3176);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, fields, 4);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, field_count, 8);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, system, 16);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, section, 20);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, profile_path, 24);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, system_id, 28);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, section_id, 30);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, configuration_name, 32);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, one_after_name, 1592);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, session, 1594);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, profile, 1598);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, error, 1602);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, one_before_folder, 1614);
ZRBOND_ASSERT_SHARED_OFFSET(FieldUpdateRequestBlock, configuration_folder, 1616);

ZRBOND_ASSERT_SHARED_SIZE(FieldValuesRequest, 40);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, field, 4);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, texts, 8);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, ids, 12);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, count, 16);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, section_type, 20);
ZRBOND_ASSERT_SHARED_OFFSET(FieldValuesRequest, section_sub_type, 24);

ZRBOND_ASSERT_SHARED_SIZE(ConnectorOption, 20);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorOption, name, 4);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorOption, values, 8);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorOption, value_count, 12);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorOption, selected, 16);

inline constexpr ConnectorEntryPoint<ConnectorInfoRequest*> kZRQueryConnectorInfo{"ZRQueryConnectorInfo"};

// The reply holds a uint32_t count and, from kFolderListOffset on, that many FolderInfo. What they point to stays the
// module's.
inline constexpr ConnectorEntryPoint<FolderRequestBlock*> kZRWhatFolders{"ZRWhatFolders"};
inline constexpr size_t kFolderListOffset = std::max(sizeof(uint32_t), alignof(FolderInfo));

// The reply holds one FolderInfo, whose name and key lie on the process heap for the caller to free. A connector that
// does not know its folders by number answers kConnectorNoData.
inline constexpr ConnectorEntryPoint<FolderRequestBlock*> kZRWhatFolder{"ZRWhatFolder"};
// The same, and kConnectorNoFolder for a top-level folder.
inline constexpr ConnectorEntryPoint<FolderRequestBlock*> kZRWhatParentFolder{"ZRWhatParentFolder"};

inline constexpr ConnectorEntryPoint<FieldUpdateRequestBlock*> kZRUpdateFields{"ZRUpdateFields"};
inline constexpr ConnectorEntryPoint<FieldValuesRequest*> kZRQueryFieldValues{"ZRQueryFieldValues"};

}  // namespace zrbond
