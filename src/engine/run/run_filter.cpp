// Handing the translator the filter that is selected for a pair.
#include "bridge/translator.h"
#include "engine/run/synchronize_manager.h"
#include "filters/filter_list.h"
#include "filters/resourcer.h"
#include "platform/clock.h"
#include "runtime/errors/guard.h"

namespace zrbond {

Result CSynchronizeManager::SetUserFilter(int32_t row) {
  const auto key = static_cast<int16_t>(profile_.filter_rows[row].key);  // kNoFilterKey reads as -1
  RETURN_IF_FAILED(SetValue(ZRXV_FILTER_NUMBER, static_cast<uint32_t>(key)));
  RETURN_IF_FAILED(SetValue(ZRXV_FILTER_FLAG, (profile_.changes_since_sync & kChangedFilters) != 0));
  if (key == kNoRecordKey) {
    RETURN_IF_FAILED(SetValue(ZRXV_USER_FILTER, 0));
    return kOk;
  }
  const std::string path = CFilterListImpl::FiltersFilePath(configuration_);
  const CResourcer texts(configuration_.GetModuleFolder(), kDefaultLanguage);
  CZRUserFilterObj filter;
  filter.SetResourceModule(texts.module());
  LoadUserFilter(key, path, &filter);

  user_filter_ = std::make_unique<CompiledUserFilter>();
  user_filter_->filters_file_path.Assign(path);
  user_filter_->AddFilterKey(key);
  const bool compiled = user_filter_->Compile();
  RETURN_IF_FAILED(SetValue(ZRXV_USER_FILTER, reinterpret_cast<TranslatorValue>(user_filter_.get())));

  if (filter.logic == kLogicRecordBased && profile_.direction == kSectionDirectionToPartner) {
    // Record-based filters do not run in this direction.
    RETURN_IF_FAILED(SetValue(ZRXV_FILTER_NUMBER, static_cast<uint32_t>(kNoRecordKey)));
    RETURN_IF_FAILED(SetValue(ZRXV_USER_FILTER, 0));
    return kOk;
  }
  // A filter that cannot be compiled would let every record through.
  if (!compiled) return SE_E_FILTER_CODE_15331;
  if (NeedsFilterRefresh(filter.GetRelativeDateKind())) RETURN_IF_FAILED(SetValue(ZRXV_FILTER_FLAG, 1));
  return kOk;
}

// A filter relative to today has to be applied anew once a day has passed since the last run; one relative to now,
// on every run.
bool CSynchronizeManager::NeedsFilterRefresh(int relative_date_kind) const {
  if (relative_date_kind == kRelativeMinutes) return true;
  if (relative_date_kind != kRelativeDays) return false;
  const platform::SystemTime& last = profile_.last_sync_time;
  if (last.year == 0 && last.month == 0 && last.day == 0) return false;
  const platform::SystemTime now = platform::UtcNow();
  return last.year < now.year || last.month < now.month || last.day < now.day;
}

// A filter with relative dates is stored again, so that the file holds it as of today.
void CSynchronizeManager::LoadUserFilter(int32_t key, const std::string& path, CZRUserFilterObj* filter) {
  if (!filter->Load(key, path)) return;
  if (filter->GetRelativeDateKind() == kNoRelativeDates) return;
  filter->refresh_word = 1;
  filter->Save(filter->paired_system_id, filter->section_id, filter->field_list_index, filter->name, filter->flag);
  filter->refresh_word = 0;
}

}  // namespace zrbond
