// Between CZRXProfile and its stored records.
#include <cstring>

#include "runtime/profile/profile.h"
#include "runtime/profile/profile_dates.h"
#include "runtime/profile/profile_members.h"

namespace zrbond {
namespace {

constexpr int16_t kDefaultSyncTypeCode = 2;
constexpr uint32_t kDefaultPeerValue88 = 4096;

// Compares the settings of the range, not the days computed from them. Going from 7 to 14 days
// back is a change; a different range_start with the same three settings is not.
bool DateRangeDiffers(const ProfileRecord& a, const ProfileRecord& b) {
  return a.days_back != b.days_back || a.days_forward != b.days_forward || a.range_type != b.range_type;
}

}  // namespace

// Besides describing a new profile, this is what LoadRecord reads a stored stream over. A stream
// that ends after profile_name, at byte 932, thus still yields 1 for translator_value_38 and 4096
// for peer_value_88.
ProfileRecord CZRXProfile::MakeDefaultRecord() {
  const ProfileDays days = DaysOfRange(kDateRangeFuture, 0, 0);
  // Value initialization zeroes the members without an initializer, while each filter row gets the
  // key kNoFilterKey. Members not set below, such as enabled, therefore default to 0.
  ProfileRecord record{};  // its filter rows start empty
  record.section_sub_type = -1;
  record.sync_type_code = kDefaultSyncTypeCode;
  record.direction = kSectionDirectionUnpaired;
  record.option_pair_second = 1;
  record.option_pair_first = 1;
  record.range_start = days.start;
  record.range_end = days.end;
  record.range_type = kDateRangeFuture;
  record.translator_value_38 = 1;
  record.peer_value_88 = kDefaultPeerValue88;
  record.peer_value_92 = 1;
  record.peer_bytes_462.fill(kUnusedTableByte);
  record.peer_bytes_494.fill(kUnusedTableByte);
  return record;
}

// The range's days, the profile name and the extended direction have no bit: a run does not start over for them.
uint64_t CZRXProfile::ComputeChangeMask(const ProfileRecord& now, const ProfileRecord& before) {
  // One bit for each setting that differs: if only enabled and direction changed, the mask is 0x40
  // | 0x80 = 0xC0. Filter rows are compared as raw bytes, so a new saved_at sets kChangedFilters
  // even when the key is the same. The folder map's bit is not computed here; SaveFileMap marks
  // it.
  const struct {
    uint64_t bit;
    bool differs;
  } settings[] = {
      {kChangedMainFileName, FixedText(now.main_file_name) != FixedText(before.main_file_name)},
      {kChangedPeerWord68, now.peer_word_68 != before.peer_word_68},
      {kChangedPartnerSystemId, now.partner_system_id != before.partner_system_id},
      {kChangedPartnerName, FixedText(now.partner_name) != FixedText(before.partner_name)},
      {kChangedPartnerFileName, FixedText(now.partner_file_name) != FixedText(before.partner_file_name)},
      {kChangedPartnerWord, now.partner_word != before.partner_word},
      {kChangedEnabled, now.enabled != before.enabled},
      {kChangedDirection, now.direction != before.direction},
      {kChangedSyncType, now.sync_type_code != before.sync_type_code},
      {kChangedTranslateMode, now.translate_mode_word != before.translate_mode_word},
      {kChangedOption, now.option != before.option},
      {kChangedOptionPairSecond, now.option_pair_second != before.option_pair_second},
      {kChangedOptionPairFirst, now.option_pair_first != before.option_pair_first},
      {kChangedFirstFlagWord, now.first_flag_word != before.first_flag_word},
      {kChangedSecondFlagWord, now.second_flag_word != before.second_flag_word},
      {kChangedPeerValue92, now.peer_value_92 != before.peer_value_92},
      {kChangedTranslatorValue38, now.translator_value_38 != before.translator_value_38},
      {kChangedPeerValue88, now.peer_value_88 != before.peer_value_88},
      {kChangedDateRange, DateRangeDiffers(now, before)},
      {kChangedFilters, std::memcmp(now.filter_rows, before.filter_rows, sizeof(now.filter_rows)) != 0},
  };
  uint64_t mask = 0;
  for (const auto& setting : settings) {
    if (setting.differs) mask |= setting.bit;
  }
  return mask;
}

ProfileHeaderRecord CZRXProfile::MakeHeaderRecord() const {
  ProfileHeaderRecord header{};
  profile_members::CopyHeader(*this, header);
  return header;
}

void CZRXProfile::HeaderToObject(const ProfileHeaderRecord& header) {
  profile_members::CopyHeader(header, *this);
  // The header holds no section type, so the object shows none until RecordToObject supplies it.
  // The header must come first: applied after a record, it would wipe the type just loaded.
  section_type = -1;
}

ProfileRecord CZRXProfile::ObjectToRecord() const {
  // Zeroed first, because no copy group sets reserved, and it would otherwise be stored with an
  // indeterminate value.
  ProfileRecord record{};
  profile_members::CopySection(*this, record);
  profile_members::CopyPairing(*this, record);
  return record;
}

void CZRXProfile::RecordToObject(const ProfileRecord& record) {
  profile_members::CopySection(record, *this);
  profile_members::CopyPairing(record, *this);
  // Runs after both copies, so that it works with the range settings of this record and not with
  // those the object held before.
  ComputeDateRange();
}

}  // namespace zrbond
