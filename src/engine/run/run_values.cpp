// Turning a pair's settings and the session's option words into the translator's values.
#include "bridge/translator.h"
#include "connectors/configuration/configuration_manager.h"
#include "engine/run/synchronize_manager.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"
#include "runtime/profile/profile_dates.h"
#include "tables/table_records.h"
#include "zrbond/section_data.h"
#include "zrbond/sync_engine.h"

namespace zrbond {
namespace {

// Whole translate modes that take the place of the bits.
constexpr uint32_t kTranslateExtendedDirection = 0x8;
constexpr uint32_t kTranslateOneWayOnce = 0x26;

// Bits of ZRXV_TRANSLATOR_FLAGS. The translator itself clears the last one again.
constexpr uint32_t kTranslatorFlag24 = 0x1000000;
constexpr uint32_t kTranslatorFlag23 = 0x800000;
constexpr uint32_t kTranslatorFlagOneWay = 0x1000;

// The changes since the last run that the translator is told of.
constexpr uint64_t kChangesForTranslator =
    kChangedDirection | kChangedTranslatorValue38 | kChangedPeerValue88 | kChangedFolderMap | kChangedFieldMap;

// Only appointments are limited to a range of dates.
bool HasDateRange(const CZRXProfile& profile) { return profile.section_type == kSectionTypeAppointments; }

bool IsTwoWay(const CZRXProfile& profile) {
  return profile.direction == kSectionDirectionTwoWay || profile.direction == kSectionDirection3;
}

uint32_t TranslateModeOf(const CZRXProfile& profile, const CConfigurationMgr& configuration) {
  const bool wants_mode_2 = (configuration.option_word1() & kOption1TranslateMode2) || profile.translate_mode_word != 0;
  const uint32_t mode = wants_mode_2 ? kTranslateMode2 : kTranslateMode1;
  if (IsTwoWay(profile)) return mode;
  const bool has_source =
      profile.direction == kSectionDirectionToMain || profile.direction == kSectionDirectionToPartner;
  if (has_source && (configuration.option_word2() & kOption2OneWayOnce)) return kTranslateOneWayOnce;
  return profile.extended_direction != 0 ? kTranslateExtendedDirection : mode | kTranslateOneWay;
}

}  // namespace

Result CSynchronizeManager::SetValue(ZrxValueId id, TranslatorValue value) {
  return ResultFromEngineCode(ZRX_dSetValue(&context_, id, value));
}

Result CSynchronizeManager::ChangeTranslatorFlags(uint32_t set, uint32_t clear) {
  uint32_t flags = 0;
  RETURN_IF_FAILED(ResultFromEngineCode(ZRX_dGetValue(&context_, ZRXV_TRANSLATOR_FLAGS, &flags)));
  return SetValue(ZRXV_TRANSLATOR_FLAGS, (flags & ~clear) | set);
}

Result CSynchronizeManager::SetDateRange() {
  const ProfileDays days =
      HasDateRange(profile_) ? ProfileDays{profile_.range_start, profile_.range_end} : DaysOfRange(kDateRangeAll, 0, 0);
  RETURN_IF_FAILED(SetValue(ZRXV_RANGE_START, days.start));
  return SetValue(ZRXV_RANGE_END, days.end);
}

Result CSynchronizeManager::SetOptionFlags() {
  const uint32_t options = configuration_.option_word2();
  uint32_t flags = 0;
  if (!(options & kOption2NoTranslatorFlag24)) flags |= kTranslatorFlag24;
  if (options & kOption2TranslatorFlag23) flags |= kTranslatorFlag23;
  return ChangeTranslatorFlags(flags, kTranslatorFlag24 | kTranslatorFlag23);
}

Result CSynchronizeManager::SetTranslateMode() {
  if (!IsTwoWay(profile_)) RETURN_IF_FAILED(ChangeTranslatorFlags(kTranslatorFlagOneWay, 0));
  RETURN_IF_FAILED(SetValue(ZRXV_TRANSLATE_MODE, TranslateModeOf(profile_, configuration_)));
  return SetValue(kTranslatorValue38, static_cast<uint32_t>(profile_.translator_value_38));
}

Result CSynchronizeManager::SetChangeValues() {
  const uint64_t changes = kChangesForTranslator | (HasDateRange(profile_) ? kChangedDateRange : 0);
  RETURN_IF_FAILED(SetValue(kTranslatorValue29, (profile_.changes_since_sync & changes) != 0));
  return SetValue(kTranslatorValue41, (configuration_.option_word2() & kOption2TranslatorValue41) != 0);
}

}  // namespace zrbond
