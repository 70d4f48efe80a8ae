// The stand-in connector host's entry points for the records of a section's store. Only the stand-in translator calls
// them: a real translator reaches a connector's records its own way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peers/connector_session.h"
#include "platform/abi.h"

namespace zrbond::standin {

inline constexpr char kReadStoreEntryPoint[] = "ZRReadStore";
inline constexpr char kWriteStoreEntryPoint[] = "ZRWriteStore";

// The answer of ZRReadStore when the store's file does not exist. A folder without records has no file either.
inline constexpr int32_t kStoreMissing = 4101;
// The file that holds the records of a folder, inside the folder.
inline constexpr char kFolderStoreName[] = "messages.txt";
// Every record of a store has this field, which the host fills in for a record that is typed in without it.
inline constexpr char kRecordIdName[] = "_UniqueID";

// One record: its fields by Name, in the order of the file. All texts are UTF-8.
using StoreRecord = std::vector<std::pair<std::string, std::string>>;

ZRBOND_BEGIN_SHARED

struct StoreRequest {
  const char* configuration_folder;  // a connector's data lie in its folder, see README.md
  const char* app_loc;               // the system's AppLoc
  const char* section_code;          // the section's Code
  // For a section of folders, the key of the folder whose records these are; null for any other section.
  const char* folder_key;
  const char* const* field_names;  // the Names that a record may have
  int32_t field_count;

  // ZRReadStore: the records, in task memory that the caller frees. ZRWriteStore: the records that replace the file.
  char* records;
  uint32_t records_size;
  // ZRReadStore: 1 when it gave some records an identifier; the file has them only once it is written.
  uint32_t identifiers_added;
  // With kConnectorReportedError.
  ReportedError error;
};

ZRBOND_END_SHARED

using StoreEntryPoint = int32_t ZRBOND_STDCALL(StoreRequest* request);

// The records of a request: each field as its Name and value with their NULs, and a NUL after each record.
inline std::string EncodeStoreRecords(const std::vector<StoreRecord>& records) {
  std::string block;
  for (const StoreRecord& record : records) {
    for (const auto& [name, value] : record) {
      block.append(name).push_back('\0');
      block.append(value).push_back('\0');
    }
    block.push_back('\0');
  }
  return block;
}

// Nothing is lost when the block ends early: the fields read so far make a last record.
inline std::vector<StoreRecord> DecodeStoreRecords(std::string_view block) {
  std::vector<StoreRecord> records;
  StoreRecord record;
  size_t position = 0;
  while (position < block.size()) {
    if (block[position] == '\0') {
      records.push_back(std::move(record));
      record.clear();
      ++position;
      continue;
    }
    const size_t name_end = block.find('\0', position);
    const size_t value_end = name_end == std::string_view::npos ? name_end : block.find('\0', name_end + 1);
    if (value_end == std::string_view::npos) break;
    record.emplace_back(block.substr(position, name_end - position),
                        block.substr(name_end + 1, value_end - name_end - 1));
    position = value_end + 1;
  }
  if (!record.empty()) records.push_back(std::move(record));
  return records;
}

}  // namespace zrbond::standin
