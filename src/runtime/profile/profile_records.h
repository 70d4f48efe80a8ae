// The stored records of the profile file, and the values that their fields hold.
//
// A member named peer_... is never read by this library: it is carried for the translator engine and the connectors,
// and its number is its offset in CZRXProfile, by which they know it. Texts are UTF-8 and zero-padded.
#pragma once

#include <array>
#include <cstdint>

#include "platform/abi.h"
#include "platform/clock.h"

namespace zrbond {

// Bits of the two change masks.
inline constexpr uint64_t kChangedMainFileName = 0x1;
inline constexpr uint64_t kChangedPeerWord68 = 0x2;
inline constexpr uint64_t kChangedPartnerSystemId = 0x4;
inline constexpr uint64_t kChangedPartnerName = 0x8;
inline constexpr uint64_t kChangedPartnerFileName = 0x10;
inline constexpr uint64_t kChangedPartnerWord = 0x20;
inline constexpr uint64_t kChangedEnabled = 0x40;
inline constexpr uint64_t kChangedDirection = 0x80;
inline constexpr uint64_t kChangedSyncType = 0x100;
inline constexpr uint64_t kChangedTranslateMode = 0x200;
inline constexpr uint64_t kChangedOption = 0x400;
inline constexpr uint64_t kChangedOptionPairSecond = 0x800;
inline constexpr uint64_t kChangedOptionPairFirst = 0x1000;
inline constexpr uint64_t kChangedFirstFlagWord = 0x2000;
inline constexpr uint64_t kChangedSecondFlagWord = 0x4000;
inline constexpr uint64_t kChangedPeerValue92 = 0x8000;
inline constexpr uint64_t kChangedTranslatorValue38 = 0x10000;
inline constexpr uint64_t kChangedPeerValue88 = 0x20000;
inline constexpr uint64_t kChangedDateRange = 0x40000;
inline constexpr uint64_t kChangedFilters = 0x80000;
inline constexpr uint64_t kChangedFolderMap = 0x100000;
inline constexpr uint64_t kChangedFieldMap = 0x200000;

inline constexpr int kFilterSelectionRows = 16;
inline constexpr uint16_t kNoFilterKey = 0xFFFF;
inline constexpr uint8_t kUnusedTableByte = 0xFF;  // fills the two byte tables

ZRBOND_BEGIN_STORED

// The filter that is selected for one filter section of a pair.
struct FilterSelectionRow {
  uint16_t key = kNoFilterKey;      // the filter's key in the filters file
  platform::SystemTime saved_at{};  // UTC; when the section's filters were last written
};
static_assert(sizeof(FilterSelectionRow) == 18);

// Stream "sss<n>".
struct ProfileSummarySettings {
  uint32_t max_count = 0;  // how many past runs the summary shows
  uint32_t first_parameter = 0;
  uint32_t second_parameter = 0;
};
static_assert(sizeof(ProfileSummarySettings) == 12);

// Stream "Header". The members are those of CZRXProfile.
struct ProfileHeaderRecord {
  char main_system_name[31];
  int16_t main_system_id;
  int16_t section_count;
  char peer_text_94[64];
  char peer_text_102[32];
  uint32_t peer_value_110;
  char peer_text_114[32];
  char peer_text_122[64];
  char peer_text_130[260];
  char peer_text_138[260];
  uint16_t peer_value_146;
  char peer_text_148[260];
  uint8_t peer_byte_577;
  uint32_t peer_value_156;
};
static_assert(sizeof(ProfileHeaderRecord) == 1018);

// Streams "100" and "110" onward: the settings of one section pair. The members are those of CZRXProfile.
struct ProfileRecord {
  char partner_name[31];
  char partner_file_name[260];
  char main_file_name[260];
  int16_t profile_value;
  int16_t section_type;
  int16_t section_sub_type;
  int16_t sync_type_code;
  int16_t peer_word_62;
  int16_t partner_system_id;
  int16_t partner_word;
  int16_t peer_word_68;
  int16_t direction;
  int16_t translate_mode_word;
  int16_t option;
  int16_t enabled;
  int16_t option_pair_second;
  int16_t option_pair_first;
  int16_t first_flag_word;
  int16_t second_flag_word;
  uint32_t range_start;
  uint32_t range_end;
  int16_t days_back;
  int16_t days_forward;
  uint16_t range_type;
  platform::SystemTime last_sync_time;
  FilterSelectionRow filter_rows[kFilterSelectionRows];
  char profile_name[31];
  int16_t translator_value_38;
  uint32_t peer_value_88;
  uint16_t peer_value_92;
  uint64_t changes_ever;
  uint64_t changes_since_sync;
  int16_t last_direction;
  std::array<uint8_t, 16> peer_bytes_544;
  std::array<uint8_t, 16> peer_bytes_560;
  std::array<uint8_t, 32> peer_bytes_462;
  std::array<uint8_t, 32> peer_bytes_494;
  std::array<uint8_t, 12> peer_bytes_578;
  uint8_t extended_direction;
  uint8_t peer_byte_590;
  uint8_t peer_byte_591;
  uint8_t reserved;
};
static_assert(sizeof(ProfileRecord) == 1070);

ZRBOND_END_STORED

}  // namespace zrbond
