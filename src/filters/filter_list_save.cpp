// Writing a filter section back to the filters file and the pair's settings.
#include <optional>

#include "bridge/translator.h"
#include "filters/filter_list.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "runtime/guard.h"

namespace zrbond {
namespace {

// Keeps the filters file as it was, to put back when a rewrite fails halfway.
class FiltersFileBackup {
 public:
  explicit FiltersFileBackup(std::string path) : path_(std::move(path)) {}

  bool Take() {
    existed_ = platform::PathExists(path_);
    if (!existed_) return true;
    return copy_.CreateIn(platform::FolderOf(path_), "filters") == platform::kNoError &&
           platform::CopyFileTo(path_, copy_.path(), platform::IfExists::kReplace) == platform::kNoError;
  }

  void PutBack() {
    if (existed_) {
      platform::CopyFileTo(copy_.path(), path_, platform::IfExists::kReplace);
    } else {
      platform::RemoveFile(path_);
    }
  }

 private:
  std::string path_;
  bool existed_ = false;
  platform::TemporaryFile copy_;
};

}  // namespace

Result CFilterListImpl::Save() {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable());
    if (filters_changed_) return SaveAllFilters();
    if (settings_changed_) return SaveSelection();
    return kOk;
  });
}

// Records of every filter are built before anything is written: a filter that cannot be stored changes nothing.
Result CFilterListImpl::SaveAllFilters() {
  FilterSection& section = Current();
  size_t joined_length = 0;
  std::vector<CZRUserFilterObj> records;
  const std::string path = FiltersFilePath(configuration_);
  for (const auto& filter : section.filters) {
    std::string text;
    CZRUserFilterObj& record = records.emplace_back(NewStore());
    record.Load(kNoRecordKey, path);
    RETURN_IF_FAILED(filter->ToUserFilter(&text, &record));
    joined_length += text.size() + (records.size() > 1 ? 1 : 0);
    record.logic = filter->logic() != kFilterLogicAnd ? kLogicOr : kLogicAnd;
    record.new_format = true;
    std::string expression;
    bool part_too_long = false;
    if (!record.BuildExpressionText(&expression, &part_too_long)) {
      return part_too_long ? SE_E_FILTER_TOO_LONG : SE_E_FILTER_CODE_15331;
    }
  }
  if (joined_length > kMaxPartLength) return SE_E_FILTER_TOO_LONG;

  CZRXProfile profile(configuration_.GetProfilePath());
  if (profile.Load(ProfileNumber(section_index_)) != 0) return SE_E_PROFILE_RECORD_FAILED;
  if (HasSelectionRow()) profile.filter_rows[current_] = {.key = kNoFilterKey, .saved_at = platform::UtcNow()};

  FiltersFileBackup backup(path);
  if (!backup.Take()) return SE_E_FILTER_CODE_15331;
  const Result result = RewriteStoredFilters(section, records, profile);
  if (Failed(result)) {
    backup.PutBack();
    return result;
  }
  StoreEnabledState();
  profile.MarkChanged(kChangedFilters);
  if (profile.Save(profile.GetCurrentProfileNumber()) != 0) {
    backup.PutBack();
    return SE_E_PROFILE_RECORD_FAILED;
  }
  return kOk;
}

Result CFilterListImpl::RewriteStoredFilters(FilterSection& section, std::vector<CZRUserFilterObj>& records,
                                             CZRXProfile& profile) {
  const std::string path = FiltersFilePath(configuration_);
  CZRUserFilterObj store = NewStore();
  store.file_path = path;
  for (const StoredFilterEntry& entry : store.ListFilters(partner_system_id_, section.id, 0)) {
    CZRUserFilterObj stored = NewStore();
    if (!stored.Load(entry.key, path)) continue;
    if (!stored.Delete()) return SE_E_FILTER_CODE_15331;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    CZRUserFilterObj& record = records[i];
    if (!record.Save(static_cast<uint16_t>(partner_system_id_), section.id, static_cast<uint16_t>(field_list_number_),
                     section.filters[i]->name(), 0)) {
      return SE_E_FILTER_CODE_15331;
    }
    if (static_cast<int32_t>(i) == section.selected && HasSelectionRow()) {
      profile.filter_rows[current_].key = static_cast<uint16_t>(record.key);
    }
  }
  return kOk;
}

Result CFilterListImpl::SaveSelection() {
  FilterSection& section = Current();
  CZRXProfile profile(configuration_.GetProfilePath());
  if (profile.Load(ProfileNumber(section_index_)) != 0) return SE_E_PROFILE_RECORD_FAILED;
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
  if (profile.Save(profile.GetCurrentProfileNumber()) != 0) return SE_E_PROFILE_RECORD_FAILED;
  return kOk;
}

// The session's option word and the translator's flags say the same; neither is stored.
void CFilterListImpl::StoreEnabledState() {
  const bool enabled = disabled_ == 0;
  configuration_.SetOptions(enabled ? kOption1Filtering : 0, 0, enabled ? 0 : kOption1Filtering, 0, nullptr);
  TranslatorContext* context = configuration_.GetTranslatorContext();
  uint32_t flags = 0;
  if (ZRX_dGetValue(context, ZRXV_TRANSLATOR_FLAGS, &flags) != 0) return;
  flags = enabled ? (flags | kTranslatorFlagUserFilter) : (flags & ~kTranslatorFlagUserFilter);
  ZRX_dSetValue(context, ZRXV_TRANSLATOR_FLAGS, flags);
}

}  // namespace zrbond
