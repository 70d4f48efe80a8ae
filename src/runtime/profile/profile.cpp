#include "runtime/profile/profile.h"

#include <algorithm>
#include <iterator>

#include "runtime/errors/guard.h"
#include "runtime/profile/file_map_lists.h"
#include "runtime/profile/profile_dates.h"
#include "runtime/profile/profile_members.h"

namespace zrbond {
namespace {

// The stored code of each sync type.
constexpr int16_t kSyncTypeCodes[] = {2, 3, 1, 6, 7, 11};

constexpr ProfileHeaderRecord kNoHeader = {.main_system_id = -1, .peer_value_156 = 1};

void CopyFileMap(const CZRXProfile& from, CZRXProfile& to) {
  to.FreeFileMap();
  to.next_file_index = from.next_file_index;
  SetFileMapMode(to, from.map_mode);
  InsertFileMapNodes(to, FileMapList::kFirst, ListFileMapEntries(from, FileMapList::kFirst));
  if (from.map_mode == kFileMapSingleList) return;
  InsertFileMapNodes(to, FileMapList::kSecond, ListFileMapEntries(from, FileMapList::kSecond));
}

}  // namespace

CZRXProfile::CZRXProfile() {
  Reset(true);
  SetFileMapMode(*this, kFileMapSingleList);
}

CZRXProfile::CZRXProfile(std::string_view profile_path) : CZRXProfile() { path.Assign(profile_path); }

CZRXProfile::~CZRXProfile() { FreeFileMap(); }

void CZRXProfile::Reset(bool full) {
  const ProfileRecord defaults = MakeDefaultRecord();
  if (full) {
    path.Free();
    profile_members::CopyHeader(kNoHeader, *this);
    profile_members::CopySection(defaults, *this);
  }
  profile_members::CopyPairing(defaults, *this);
  summary = {};
  current_number = -1;
  ResetFileMap(full);
}

void CZRXProfile::CopyFrom(const CZRXProfile& other) {
  if (&other == this) return;
  profile_members::CopyText(other.path, path);
  profile_members::CopyHeader(other, *this);
  profile_members::CopySection(other, *this);
  profile_members::CopyPairing(other, *this);
  peer_value_110 = 0;
  summary = {};
  current_number = other.current_number;
  CopyFileMap(other, *this);
}

void CZRXProfile::ComputeDateRange() {
  if (range_type == kDateRangeCustom) return;
  const ProfileDays days = DaysOfRange(range_type, days_back, days_forward);
  range_start = days.start;
  range_end = days.end;
}

void CZRXProfile::MarkChanged(uint64_t bits) {
  changes_ever |= bits;
  changes_since_sync |= bits;
}

int32_t CZRXProfile::GetSyncType() const {
  const int16_t* code = std::find(std::begin(kSyncTypeCodes), std::end(kSyncTypeCodes), +sync_type_code);
  return code == std::end(kSyncTypeCodes) ? 0 : static_cast<int32_t>(code - kSyncTypeCodes);
}

void CZRXProfile::SetSyncType(int32_t type) {
  sync_type_code = kSyncTypeCodes[InRange(type, kSyncTypeCodes) ? type : 0];
}

int32_t CZRXProfile::GetDirection() const {
  if (extended_direction && direction == kSectionDirectionToMain) return kSectionDirectionExtendedToMain;
  if (extended_direction && direction == kSectionDirectionToPartner) return kSectionDirectionExtendedToPartner;
  return direction;
}

void CZRXProfile::SetDirection(int32_t host_direction) {
  direction = static_cast<int16_t>(host_direction);
  if (host_direction == kSectionDirectionExtendedToMain) direction = kSectionDirectionToMain;
  if (host_direction == kSectionDirectionExtendedToPartner) direction = kSectionDirectionToPartner;
  extended_direction =
      host_direction == kSectionDirectionExtendedToMain || host_direction == kSectionDirectionExtendedToPartner;
}

platform::SystemTime CZRXProfile::GetSlotData(int32_t row) const {
  return filter_rows[InRange(row, filter_rows) ? row : 0].saved_at;
}

void CZRXProfile::ResetSlots() { std::fill(std::begin(filter_rows), std::end(filter_rows), FilterSelectionRow{}); }

void CZRXProfile::ResetByteTableA() { peer_bytes_462.fill(kUnusedTableByte); }

void CZRXProfile::ResetByteTableB() { peer_bytes_494.fill(kUnusedTableByte); }

}  // namespace zrbond
