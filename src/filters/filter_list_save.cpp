// Writing a filter section back to the filters file and the pair's settings.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bridge/translator.h"
#include "filters/filter_list.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"

namespace zrbond {
Result CFilterListImpl::Save() {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable());
    if (filters_changed_) return SaveAllFilters();
    if (settings_changed_) return SaveSelection();
    return kOk;
  });
}

// Records of every filter are built before anything is written: a filter that cannot be stored changes nothing.
//
// The filters file and the profile, which keeps the key of the selected filter, are two files, so they are written in
// the order in which a crash between them still selects what was selected before or what is selected now: the
// selected filter keeps its key where it can, or gets one that no record held, and a key that the profile may still
// hold is given to no other filter.
Result CFilterListImpl::SaveAllFilters() {
  FilterSection& section = Current();
  size_t joined_length = 0;
  std::vector<std::pair<int32_t, std::string>> records;
  const std::string path = FiltersFilePath(configuration_);
  for (const auto& filter : section.filters) {
    std::string text;
    CZRUserFilterObj record = NewStore();
    record.Load(kNoRecordKey, path);
    RETURN_IF_FAILED(filter->ToUserFilter(&text, &record));
    joined_length += text.size() + (records.empty() ? 0 : 1);
    record.logic = filter->logic() != kFilterLogicAnd ? kLogicOr : kLogicAnd;
    record.new_format = true;
    std::string expression;
    bool part_too_long = false;
    if (!record.BuildExpressionText(&expression, &part_too_long)) {
      return part_too_long ? SE_E_FILTER_TOO_LONG : SE_E_FILTER_CODE_15331;
    }
    std::string& stored = records.emplace_back(kNoRecordKey, std::string()).second;
    if (!record.BuildRecord(static_cast<uint16_t>(partner_system_id_), section.id,
                            static_cast<uint16_t>(field_list_number_), filter->name(), 0, &stored)) {
      return SE_E_FILTER_CODE_15331;
    }
  }
  if (joined_length > kMaxPartLength) return SE_E_FILTER_TOO_LONG;

  CZRXProfile profile(configuration_.GetProfilePath());
  if (IsFailure(profile.Load(ProfileNumber(section_index_)))) return SE_E_PROFILE_RECORD_FAILED;
  FilterSectionRewrite rewrite;
  if (!rewrite.Read(path, partner_system_id_, section.id)) return SE_E_FILTER_CODE_15331;

  const bool has_row = HasSelectionRow();
  const bool selects = has_row && InRange(section.selected, section.filters);
  const int32_t old_key = has_row ? profile.filter_rows[current_].key : kNoFilterKey;
  std::vector<int32_t> taken;
  if (old_key != kNoFilterKey) taken.push_back(old_key);
  if (selects) {
    const bool keeps_key = std::ranges::find(rewrite.section_keys(), old_key) != rewrite.section_keys().end();
    const int32_t key = keeps_key ? old_key : rewrite.FreeKey(taken, true);
    if (key == kNoRecordKey) return SE_E_FILTER_CODE_15331;
    records[section.selected].first = key;
    taken.push_back(key);
  }
  for (auto& [key, record] : records) {
    if (key != kNoRecordKey) continue;
    key = rewrite.FreeKey(taken, false);
    if (key == kNoRecordKey) return SE_E_FILTER_CODE_15331;
    taken.push_back(key);
  }

  const FilterSelectionRow unselected{.key = kNoFilterKey, .saved_at = platform::UtcNow()};
  if (selects)
    profile.filter_rows[current_] = {.key = static_cast<uint16_t>(records[section.selected].first),
                                     .saved_at = unselected.saved_at};
  profile.MarkChanged(kChangedFilters);
  if (IsFailure(profile.Save(profile.GetCurrentProfileNumber()))) return SE_E_PROFILE_RECORD_FAILED;
  if (!rewrite.Write(records)) return SE_E_FILTER_CODE_15331;
  StoreEnabledState();
  if (has_row && !selects) {
    profile.filter_rows[current_] = unselected;
    if (IsFailure(profile.Save(profile.GetCurrentProfileNumber()))) return SE_E_PROFILE_RECORD_FAILED;
  }
  return kOk;
}

Result CFilterListImpl::SaveSelection() {
  FilterSection& section = Current();
  CZRXProfile profile(configuration_.GetProfilePath());
  if (IsFailure(profile.Load(ProfileNumber(section_index_)))) return SE_E_PROFILE_RECORD_FAILED;
  if (HasSelectionRow()) {
    profile.filter_rows[current_].key = kNoFilterKey;
    if (InRange(section.selected, section.filters)) {
      CZRUserFilterObj store = NewStore();
      store.file_path = FiltersFilePath(configuration_);
      const int32_t key =
          store.FindFilterByName(partner_system_id_, section.id, section.filters[section.selected]->name(), 0);
      profile.filter_rows[current_].key = static_cast<uint16_t>(key);  // -1 is kNoFilterKey
    }
  }
  StoreEnabledState();
  if (IsFailure(profile.Save(profile.GetCurrentProfileNumber()))) return SE_E_PROFILE_RECORD_FAILED;
  return kOk;
}

// The session's option word and the translator's flags say the same; neither is stored.
void CFilterListImpl::StoreEnabledState() {
  const bool enabled = disabled_ == 0;
  configuration_.SetOptions(enabled ? kOption1Filtering : 0, 0, enabled ? 0 : kOption1Filtering, 0, nullptr);
  TranslatorContext* context = configuration_.GetTranslatorContext();
  uint32_t flags = 0;
  if (IsFailure(ZRX_dGetValue(context, ZRXV_TRANSLATOR_FLAGS, &flags))) return;
  flags = enabled ? (flags | kTranslatorFlagUserFilter) : (flags & ~kTranslatorFlagUserFilter);
  // The option word above already says it; the translator's flags follow where they can, as when they cannot be read.
  static_cast<void>(ZRX_dSetValue(context, ZRXV_TRANSLATOR_FLAGS, flags));
}

}  // namespace zrbond
