/*
 * Holds the settings of one section of a profile, for a host to read and partly change.
 * FillFromProfile copies them out of the profile, and from then on getters and setters work on
 * these copies; nothing here writes back to the profile. The summary settings are the exception to
 * plain values: they are an object of their own, shared with whoever asks for it.
 */
#include "records/section/section_data.h"

#include <algorithm>

#include "platform/guid.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

constexpr uint32_t kSectionSupportsLastSyncType = 0x2000000;

// The values that SetDirection accepts. FillFromProfile does not consult the list and takes the
// profile's direction as it is.
constexpr int16_t kSettableDirections[] = {
    kSectionDirectionUnset,
    kSectionDirectionToMain,
    kSectionDirectionToPartner,
    kSectionDirectionTwoWay,
    kSectionDirection3,
    kSectionDirectionExtendedToMain,
    kSectionDirectionExtendedToPartner,
};

// Both ends are allowed, so kLastSectionSyncType itself passes.
[[nodiscard]] Result CheckSyncType(int32_t type) {
  return type >= 0 && type <= kLastSectionSyncType ? kOk : SE_E_BAD_SECTION_INDEX;
}

// Starts from the flag that marks a profile as the source, so the result is not empty even for a
// profile that sets none of the others. The two words count only when they are exactly 1, the
// extended direction when it is anything but 0: a 2 in first_flag_word adds no flag, a 2 in
// extended_direction does.
uint32_t FlagsOf(const CZRXProfile& profile) {
  uint32_t flags = kSectionDataFlagFromProfile;
  if (profile.first_flag_word == 1) flags |= kSectionDataFlagFirstWord;
  if (profile.second_flag_word == 1) flags |= kSectionDataFlagSecondWord;
  if (profile.extended_direction != 0) flags |= kSectionDataFlagExtendedDirection;
  return flags;
}

}  // namespace

// ---- Filling ----

void CSectionDataImpl::FillFromProfile(const CZRXProfile& profile) {
  profile_value_ = profile.profile_value;
  section_id_ = profile.section_type;
  sub_section_id_ = profile.section_sub_type;
  sync_type_ = profile.GetSyncType();
  enabled_ = profile.enabled;
  option_ = profile.option;
  direction_ = static_cast<int16_t>(profile.GetDirection());
  option_pair_first_ = profile.option_pair_first;
  option_pair_second_ = profile.option_pair_second;
  flags_ = FlagsOf(profile);
  profile_name_ = platform::Utf8ToUtf16(profile.profile_name.view());
  // Without a partner system the name is emptied, even if the profile still holds one.
  // IsSyncTypeSupported then answers SE_E_NO_SECTIONS.
  SetSystemName(profile.partner_system_id != 0 ? profile.partner_name.view() : "");

  const ProfileSummarySettings summary = profile.GetSummarySettings();
  // A new object each time, so that a refused value below falls back to the default and not to
  // that of an earlier profile. References handed out before keep the old object and no longer
  // affect this one.
  summary_settings_ = MakeRef<CSyncSummarySettingsImpl>();
  IgnoreFailure(summary_settings_->SetMaxCount(static_cast<int32_t>(summary.max_count)),
                "a stored count out of range leaves the default");
  IgnoreFailure(
      summary_settings_->SetParameters(summary.first_parameter, static_cast<int32_t>(summary.second_parameter)),
      "a stored parameter out of range leaves the default");
}

void CSectionDataImpl::SetSystemName(std::string_view utf8) { system_name_ = platform::Utf8ToUtf16(utf8); }

// Text that is no GUID sets the all-zero one; the earlier value is not kept.
void CSectionDataImpl::SetSystemClsid(std::string_view text) {
  system_clsid_ = platform::ParseGuid(text).value_or(Guid{});
}

// ---- What describes the pair ----

Result CSectionDataImpl::GetProfileValue(int32_t* value) { return ValueOut(profile_value_, value); }

Result CSectionDataImpl::GetSectionId(int32_t* id) { return ValueOut(section_id_, id); }

Result CSectionDataImpl::GetSubSectionId(int32_t* id) { return ValueOut(sub_section_id_, id); }

Result CSectionDataImpl::GetProfileName(Char* buffer, int32_t* size) {
  return CopyTextOrSizeOut(profile_name_, buffer, size);
}

Result CSectionDataImpl::GetSystemName(Char* buffer, int32_t* size) {
  return CopyTextOrSizeOut(system_name_, buffer, size);
}

Result CSectionDataImpl::GetSystemClsid(Guid* clsid) { return ValueOut(system_clsid_, clsid); }

Result CSectionDataImpl::GetFlags(uint32_t* flags) { return ValueOut(flags_, flags); }

// Checks the type before the system name, so a type out of range gets its own error even without a
// system. Types below the last one are supported wherever there is a system name; the last one
// also needs its bit in shared_section_flags_.
Result CSectionDataImpl::IsSyncTypeSupported(int16_t type, uint32_t* supported) {
  if (!supported) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSyncType(type));
  if (system_name_.empty()) return SE_E_NO_SECTIONS;
  *supported = type != kLastSectionSyncType || (shared_section_flags_ & kSectionSupportsLastSyncType) != 0;
  return kOk;
}

// ---- What a host may change ----

Result CSectionDataImpl::GetDirection(int16_t* direction) { return ValueOut(direction_, direction); }

Result CSectionDataImpl::SetDirection(int16_t direction) {
  // A direction that is not in the list gets the same code as a null pointer, and the old one
  // stays.
  if (std::count(std::begin(kSettableDirections), std::end(kSettableDirections), direction) == 0) {
    return SE_E_NULL_POINTER;
  }
  direction_ = direction;
  return kOk;
}

Result CSectionDataImpl::GetEnabled(uint32_t* enabled) { return ValueOut(enabled_, enabled); }

// Kept exactly as given, without being reduced to 0 or 1: a host that sets 5 reads 5 back.
Result CSectionDataImpl::SetEnabled(uint32_t enabled) {
  enabled_ = enabled;
  return kOk;
}

Result CSectionDataImpl::GetOption(uint32_t* option) { return ValueOut(option_, option); }

Result CSectionDataImpl::SetOption(uint32_t option) {
  option_ = option;
  return kOk;
}

Result CSectionDataImpl::GetSyncType(uint32_t* type) { return ValueOut(sync_type_, type); }

Result CSectionDataImpl::SetSyncType(int32_t type) {
  RETURN_IF_FAILED(CheckSyncType(type));
  sync_type_ = type;
  return kOk;
}

// Either pointer may be null, for a caller that wants only one of the two.
Result CSectionDataImpl::GetOptionPair(uint32_t* first, uint32_t* second) {
  if (first) *first = option_pair_first_;
  if (second) *second = option_pair_second_;
  return kOk;
}

Result CSectionDataImpl::SetOptionPair(uint32_t first, uint32_t second) {
  option_pair_first_ = first;
  option_pair_second_ = second;
  return kOk;
}

// The caller gets a reference to the section's own object and not to a copy, so what it sets there
// changes this section.
Result CSectionDataImpl::GetSummarySettings(ISyncSummarySettings** settings) {
  if (!settings) return SE_E_NULL_POINTER;
  *settings = summary_settings_.NewReference();
  return kOk;
}

// Takes over the values and not the object, so later changes to `source` do not reach this
// section. They go through the setters, whose refusal is passed on to the caller.
Result CSectionDataImpl::CopySummarySettings(ISyncSummarySettings* source) {
  if (!source) return SE_E_NULL_POINTER;
  int32_t max_count = 0;
  RETURN_IF_FAILED(source->GetMaxCount(&max_count));
  RETURN_IF_FAILED(summary_settings_->SetMaxCount(max_count));

  uint32_t first = 0;
  int32_t second = 0;
  RETURN_IF_FAILED(source->GetParameters(&first, &second));
  return summary_settings_->SetParameters(first, second);
}

}  // namespace zrbond
