// The profile: a configuration's header, and the settings and multi-file map of one of its section pairs.
//
// A user makes one for a single operation, loads a pair, changes members and saves. Nothing stays open between calls;
// each access to the profile file runs under a cross-process lock on the file's folder.
//
//   CZRXProfile profile(path);
//   RETURN_IF_ERROR(profile.Load(ProfileNumber(section)));
//   profile.enabled = 1;
//   return profile.Save(ProfileNumber(section));
//
// The translator engine and the connector host module receive the object's address, so its layout is fixed and it can
// have no further members. Texts are UTF-8; one that is too long for its stored field is cut when it is saved.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/abi.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "runtime/memory/counted_string.h"
#include "runtime/profile/file_map.h"
#include "runtime/profile/profile_errors.h"
#include "runtime/profile/profile_records.h"
#include "zrbond/dates.h"
#include "zrbond/section_data.h"

namespace zrbond {

inline constexpr int32_t kDefaultProfileNumber = 100;
inline constexpr int32_t kFirstPairProfileNumber = 110;

// The number under which the pair of the main system's section `section` is stored.
constexpr int32_t ProfileNumber(int32_t section) { return kFirstPairProfileNumber + section; }

inline constexpr uint32_t kProfileFileVersion = 0x10000010;

ZRBOND_BEGIN_SHARED

class CZRXProfile {
 public:
  CZRXProfile();
  explicit CZRXProfile(std::string_view profile_path);
  CZRXProfile(const CZRXProfile&) = delete;
  CZRXProfile& operator=(const CZRXProfile&) = delete;
  ~CZRXProfile();

  // The profile file (profile_store.cpp).

  // Fills the object with profile `number`. The header is read too, but only when `section_count` is not above 0.
  // With a known header, a missing file is created; a file of an older version is converted.
  [[nodiscard]] ProfileError Load(int32_t number);
  // Stores the map, the settings and the summary settings, and adds what changed to both change masks.
  [[nodiscard]] ProfileError Save(int32_t number);
  // Reads or writes the header members; false on any failure. Reading sets `section_type` to -1.
  [[nodiscard]] bool ReadWriteHeader(bool write);
  // Reads the header members. kStorageNotFound when the file holds no configuration or it no header; any other failure
  // is that of the storage or the folder lock.
  [[nodiscard]] Result ReadStoredHeader();
  // Replaces the file by one with default profiles. Set the header members first: without a main system the new file
  // has no place for a header.
  [[nodiscard]] ProfileError CreateZPFFile();
  // The number of the last Load or Save, or -1.
  int32_t GetCurrentProfileNumber() const { return current_number; }

  // The settings (profile.cpp).

  // Returns the pairing's settings to their defaults and drops the partners from the map. `full` also clears the path,
  // the header, what describes the main system's section and the rest of the map.
  void Reset(bool full);
  // A deep copy, but for the summary settings and `peer_value_110`, which become 0, and the file version, which stays.
  void CopyFrom(const CZRXProfile& other);
  // Sets `range_start` and `range_end` from the range type and today's date.
  void ComputeDateRange();
  // Adds kChanged... bits to both change masks.
  void MarkChanged(uint64_t bits);
  // The sync type as a host sees it, 0 to 5. A type or stored code that is not known counts as type 0.
  int32_t GetSyncType() const;
  void SetSyncType(int32_t type);
  // The SectionDirection that a host sees: `direction` and `extended_direction` in one number.
  int32_t GetDirection() const;
  void SetDirection(int32_t host_direction);
  ProfileSummarySettings GetSummarySettings() const { return summary; }
  void SetSummarySettings(const ProfileSummarySettings& settings) { summary = settings; }
  // When the filters of a row were last written. A row that does not exist gives the time of row 0.
  platform::SystemTime GetSlotData(int32_t row) const;
  void ResetSlots();
  void ResetByteTableA();
  void ResetByteTableB();

  // The stored records (profile_records.cpp).

  static ProfileRecord MakeDefaultRecord();
  // The kChanged... bits of the settings in which two records differ.
  static uint64_t ComputeChangeMask(const ProfileRecord& now, const ProfileRecord& before);
  ProfileHeaderRecord MakeHeaderRecord() const;
  void HeaderToObject(const ProfileHeaderRecord& header);
  ProfileRecord ObjectToRecord() const;
  void RecordToObject(const ProfileRecord& record);

  // The multi-file map (file_map.cpp). Entries of the first list own the file indexes; those of the second list, the
  // "other" entries, are attached to them. Both are sorted by index, then by the order of adding.

  // Sets the map mode, and gives an empty map the section's own entry.
  void SelectFileMap(uint32_t mode);
  // Adds a first-list entry under a new index, or under a given one. False when the list has an entry of that name.
  bool AddFileMapEntry(int32_t* file_index, const FileMapEntry& entry);
  bool AddFileMapEntryAt(int32_t file_index, const FileMapEntry& entry);
  // Adds an other entry. False when the first list lacks the index or the second has an entry of that name.
  bool AddKeyToFile(int32_t file_index, const FileMapEntry& entry);
  // The distinct indexes of the first list, ascending.
  std::vector<int32_t> GetFileIndexes() const;
  // The first entry of an index, and its first other entry whose flags are not 0.
  std::optional<FileMapEntry> GetFileEntry(int32_t file_index) const;
  std::optional<FileMapEntry> GetOtherFileEntry(int32_t file_index) const;
  std::vector<FileMapEntry> GetFileEntries(int32_t file_index) const;
  std::vector<FileMapEntry> GetOtherFileEntries(int32_t file_index) const;
  // The index of the first entry with that key. The section's own entry counts only when it is the last of the list.
  std::optional<int32_t> FindFileIndexByKey(std::string_view key) const;
  std::optional<int32_t> FindFileIndexByName(std::string_view name) const;
  std::optional<int32_t> FindOtherFileIndexByName(std::string_view name) const;
  // The index of the first primary entry, or 0 when there is none.
  int32_t GetPrimaryFileIndex() const;
  // Each removal returns the number of entries removed. RemoveFileKey, RemoveKeyFromAllFiles and RemoveAllOtherFiles
  // spare other entries whose index is not in the first list.
  int32_t RemoveFile(int32_t file_index);
  int32_t RemoveOtherFile(int32_t file_index);
  int32_t RemoveFileKey(int32_t file_index, std::string_view name);
  int32_t RemoveKeyFromAllFiles(std::string_view name);
  int32_t RemoveAllOtherFiles();
  int32_t FreeFileMap();
  // Removes all other entries; with `full`, makes the map an empty one of two lists.
  void ResetFileMap(bool full);

  // The bytes of the map (file_map_bytes.cpp).

  // The whole "MapData" stream.
  Bytes SerializeFileMap() const;
  // Adds the entries of the bytes that follow the stream's total, in the layout of `file_version`, as far as they are
  // well formed. Returns the number of other entries added.
  int32_t ParseFileMap(ByteSpan bytes);

  CountedString path;
  int16_t main_system_id = -1;  // also the number of the configuration; not known when below 1
  CountedString main_system_name;
  int32_t section_count = 0;  // of the main system, and so the number of pairs

  CountedString partner_name;  // counts only while `partner_system_id` is not 0
  CountedString partner_file_name;
  CountedString main_file_name;
  CountedString profile_name;
  int16_t profile_value = 0;
  int16_t section_type = 0;
  int16_t section_sub_type = -1;
  int16_t sync_type_code = 0;  // see GetSyncType
  int16_t peer_word_62 = 0;
  int16_t partner_system_id = 0;  // 0 while the section is not paired
  int16_t partner_word = 0;       // belongs to the pairing and is cleared with it
  int16_t peer_word_68 = 0;
  int16_t direction = 0;            // see GetDirection
  int16_t translate_mode_word = 0;  // not 0 selects translate mode 2 instead of 1
  int16_t option = 0;
  int16_t enabled = 0;
  int16_t option_pair_second = 0;
  int16_t option_pair_first = 0;
  int16_t first_flag_word = 0;   // 1 sets bit 0 of the section data's flags
  int16_t second_flag_word = 0;  // 1 sets bit 2
  int16_t translator_value_38 = 0;
  uint32_t peer_value_88 = 0;
  uint16_t peer_value_92 = 0;

  // These belong to the header, as does `peer_byte_577`.
  CountedString peer_text_94;
  CountedString peer_text_102;
  uint32_t peer_value_110 = 0;
  CountedString peer_text_114;
  CountedString peer_text_122;
  CountedString peer_text_130;
  CountedString peer_text_138;
  uint16_t peer_value_146 = 0;
  CountedString peer_text_148;
  uint32_t peer_value_156 = 0;

  uint32_t range_start = 0;  // day numbers
  uint32_t range_end = 0;
  int16_t days_back = 0;
  int16_t days_forward = 0;
  uint16_t range_type = 0;  // a DateRangeType
  FilterSelectionRow filter_rows[kFilterSelectionRows];
  std::array<uint8_t, 32> peer_bytes_462{};  // byte table A
  std::array<uint8_t, 32> peer_bytes_494{};  // byte table B
  uint64_t changes_ever = 0;                 // change mask A, never cleared
  uint64_t changes_since_sync = 0;           // change mask B, cleared after a successful run
  int16_t last_direction = 0;                // of the last successful run
  std::array<uint8_t, 16> peer_bytes_544{};
  std::array<uint8_t, 16> peer_bytes_560{};
  uint8_t extended_direction = 0;
  uint8_t peer_byte_577 = 0;
  std::array<uint8_t, 12> peer_bytes_578{};
  uint8_t peer_byte_590 = 0;
  uint8_t peer_byte_591 = 0;
  ProfileSummarySettings summary;
  uint32_t file_version = 0;  // as read by the last access
  int32_t current_number = -1;
  platform::SystemTime last_sync_time{};  // UTC

  // Read and changed through the map's operations only.
  uint32_t next_file_index = kFirstFileIndex;
  uint32_t map_mode = kFileMapSingleList;
  FileMapNode* first_list = nullptr;
  FileMapNode* second_list = nullptr;
};

ZRBOND_END_SHARED

}  // namespace zrbond
