/*
 * Loads the stored filters of one section pair into memory, grouped by the partner sections that
 * match the main section, and serves them to the host. Construction runs in a fixed order: the
 * partner's record, its matching sections, the field list of the first of them, then the filters,
 * which need that field list. Filter calls work on the section that current_ points at, and
 * filters leave the list only as copies, so a host's edits come back through AddFilter. Changes
 * stay in memory and set filters_changed_ or settings_changed_, by which Save decides what to
 * write.
 */
#include "filters/filter_list.h"

#include <algorithm>

#include "connectors/descriptions/connector_section.h"
#include "connectors/fields/connector_field_list.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_in.h"
#include "runtime/log/logging.h"
#include "tables/shared_tables.h"
#include "tables/table_walks.h"
#include "zrbond/result_codes.h"

namespace zrbond {

// A main section of this subtype takes partner sections of its type whatever their subtype.
constexpr uint16_t kNoSubType = 0;
constexpr LogSource kLog("FiltList");
constexpr int32_t kFiltersFileUnreadable = 15331;

CFilterListImpl::CFilterListImpl(int32_t section_index, CConfigurationMgr& configuration, const System& main_system,
                                 int16_t partner_system_id)
    : section_index_(section_index),
      partner_system_id_(partner_system_id),
      disabled_((configuration.option_word1() & kOption1Filtering) ? 0 : 1),
      configuration_(configuration) {
  // A constructor cannot return a Result, so any failure of Construct ends up as constructed_
  // being false.
  constructed_ = Guarded([&] { return Construct(main_system); }) == kOk;
}

// Loading and saving both build the path here, so they work on the same file.
std::string CFilterListImpl::FiltersFilePath(const CConfigurationMgr& configuration) {
  return platform::JoinPath(configuration.GetFilesFolder(), kFiltersFileName);
}

Result CFilterListImpl::Construct(const System& main_system) {
  const platform::GlobalHandle tables = configuration_.GetTranslatorContext()->tables;
  // The tables already held by the translator context come first; the tables file is read only
  // when there is no handle.
  RETURN_IF_FAILED(tables ? partner_.LoadFromHandle(tables, partner_system_id_)
                          : partner_.LoadFromFile(configuration_.GetTablesPath(), partner_system_id_));
  if (!InRange(section_index_, main_system.sections)) return SE_E_INDEX_OUT_OF_RANGE;
  resourcer_ = std::make_shared<CResourcer>(configuration_.GetModuleFolder(), kDefaultLanguage);
  const SectionRecord& main_section = main_system.sections[section_index_];
  section_type_ = main_section.SectionType;
  // With main type 3 and subtype 2, only partner sections of type 3 and subtype 2 are taken; with
  // kNoSubType, all of type 3. The partner's order is kept, and a section's position here is both
  // the index for SelectSection and its row in the profile's filter_rows.
  for (const SectionRecord& section : partner_.system()->sections) {
    if (section.SectionType != main_section.SectionType) continue;
    if (main_section.SectionSubType != kNoSubType && section.SectionSubType != main_section.SectionSubType) continue;
    sections_.push_back({.id = section.SectionID});
  }
  // LoadFieldList reads sections_[0] and Current() indexes by current_, so an empty list must end
  // here.
  if (sections_.empty()) return SE_E_FOLDER_MAPPING_INACTIVE;
  current_ = 0;
  RETURN_IF_FAILED(LoadFieldList());
  return LoadFilters();
}

Result CFilterListImpl::LoadFieldList() {
  const platform::GlobalHandle tables = configuration_.GetTranslatorContext()->tables;
  if (!tables) return SE_E_NO_SECTION_DATA;
  // The lock object stays in scope while FindFieldList reads the tables.
  const LockedTables locked(tables);
  if (!locked.get()) return SE_E_MEMORY_LOCK_FAILED;
  // Cleared first, so that a search that finds nothing leaves a null pointer, which LoadFilters
  // and CheckUsable take as unusable.
  fields_.reset();
  FieldList list;
  const int index = FindFieldList(*locked.get(), partner_system_id_, section_type_, sections_[0].id, &list);
  if (index < 0) return kOk;  // the next step fails
  // Kept for saving, where SaveAllFilters puts it into every record.
  field_list_number_ = index;
  fields_ = std::make_shared<const std::vector<FieldRecord>>(std::move(list.fields));
  return kOk;
}

// Fills each section with its filters in the order the file lists them. The profile supplies the
// key of the selected filter, which becomes an index into that order.
Result CFilterListImpl::LoadFilters() {
  if (!fields_) return SE_E_INVALID_OBJECT_STATE;
  CZRXProfile profile(configuration_.GetProfilePath());
  if (IsFailure(profile.Load(ProfileNumber(section_index_)))) return SE_E_PROFILE_RECORD_FAILED;
  const std::string path = FiltersFilePath(configuration_);
  for (size_t s = 0; s < sections_.size(); ++s) {
    FilterSection& section = sections_[s];
    // Sections past the stored rows have no selection.
    const int32_t stored_key = s < kFilterSelectionRows ? profile.filter_rows[s].key : kNoRecordKey;
    CZRUserFilterObj store = NewStore();
    store.file_path = path;
    bool whole = true;
    const std::vector<StoredFilterEntry> entries = store.ListFilters(partner_system_id_, section.id, 0, &whole);
    // A damaged file is no empty one: its filters would seem to be gone, and the next save would drop them.
    if (!whole) {
      kLog.ErrorS("The filters file " + path + " is damaged or cannot be read.", kFiltersFileUnreadable);
      return SE_E_FILTER_CODE_15331;
    }
    for (const StoredFilterEntry& entry : entries) {
      CZRUserFilterObj record = NewStore();
      if (!record.Load(entry.key, path)) continue;
      auto filter = std::make_unique<CFilterImpl>(resourcer_, fields_);
      // A filter that cannot be read fails the list: skipping it would let the next save delete it.
      RETURN_IF_FAILED(filter->FromUserFilter(record));
      // On a duplicate name try_emplace keeps the earlier filter, so lookups by name find the
      // first. The raw pointer stays good after the move below, as only the owning unique_ptr
      // moves, not the filter.
      section.names.try_emplace(filter->name(), filter.get());
      // The index is taken before the filter is appended: with two filters already loaded, the
      // third gets index 2. A stored kNoFilterKey selects nothing, even if an entry carried that
      // key.
      if (entry.key == stored_key && stored_key != kNoFilterKey) {
        section.selected = static_cast<int32_t>(section.filters.size());
      }
      section.filters.push_back(std::move(filter));
    }
  }
  return kOk;
}

CZRUserFilterObj CFilterListImpl::NewStore() const {
  CZRUserFilterObj store;
  store.SetResourceModule(resourcer_->module());
  return store;
}

// The object itself must still be valid and the field records must have been found; most calls
// start with this check.
Result CFilterListImpl::CheckUsable() const {
  RETURN_IF_FAILED(CheckValid());
  return fields_ ? kOk : SE_E_INVALID_OBJECT_STATE;
}

// The host may change what it gets without touching the list. Callers within this class that take
// such a copy must release it, as GetSelectedFilterName does.
Result CFilterListImpl::HandOutCopy(const CFilterImpl& filter, IFilter** out) {
  *out = Adopt(std::make_unique<CFilterImpl>(filter));
  return kOk;
}

Result CFilterListImpl::GetFilterCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable());
  *count = static_cast<uint32_t>(Current().filters.size());
  return kOk;
}

Result CFilterListImpl::GetFilter(int32_t index, IFilter** filter) {
  return Guarded([&] {
    if (!filter) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!InRange(index, Current().filters)) return SE_E_INDEX_OUT_OF_RANGE;
    if (!fields_) return SE_E_INVALID_OBJECT_STATE;
    return HandOutCopy(*Current().filters[index], filter);
  });
}

// Needs an index that the caller has checked. Keeps filters, names and selected in step.
void CFilterListImpl::RemoveAt(size_t index) {
  FilterSection& section = Current();
  // A copy, because the filter that owns the name is destroyed by the erase below while the name
  // is still being compared before it.
  const std::string name = section.filters[index]->name();
  // The map changes only if it points at the filter being removed. With filters A, B, A, removing
  // index 0 hands the name A to the last one; removing index 2 leaves the map alone. This must
  // come before the erase, which frees the pointer's target.
  if (section.names[name] == section.filters[index].get()) {
    section.names.erase(name);
    // Another filter of the same name now answers to it.
    for (size_t i = 0; i < section.filters.size(); ++i) {
      if (i != index && section.filters[i]->name() == name) {
        section.names[name] = section.filters[i].get();
        break;
      }
    }
  }
  section.filters.erase(section.filters.begin() + static_cast<ptrdiff_t>(index));
  const auto removed = static_cast<int32_t>(index);
  // The selection follows its filter. With 3 selected, removing 3 gives -1, removing 1 gives 2,
  // and removing 5 changes nothing.
  if (section.selected == removed)
    section.selected = -1;
  else if (section.selected > removed)
    --section.selected;
  filters_changed_ = true;
}

Result CFilterListImpl::RemoveFilter(int32_t index) {
  if (!fields_) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  if (!InRange(index, Current().filters)) return SE_E_INDEX_OUT_OF_RANGE;
  RemoveAt(static_cast<size_t>(index));
  return kOk;
}

Result CFilterListImpl::RemoveFilterByName(const Char* name) {
  return Guarded([&] {
    if (!name || !*name) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    FilterSection& section = Current();
    if (section.filters.empty()) return SE_E_OBJECT_CREATE_FAILED;
    // The map is keyed by UTF-8 text, while the host passes UTF-16.
    const auto found = section.names.find(platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(name)));
    if (found == section.names.end()) return SE_E_NOT_FOUND;
    // Searched by pointer, not by name, to turn the map's entry into the index that RemoveAt
    // needs.
    const auto position =
        std::ranges::find_if(section.filters, [&](const auto& f) { return f.get() == found->second; });
    RemoveAt(static_cast<size_t>(position - section.filters.begin()));
    return kOk;
  });
}

Result CFilterListImpl::RemoveAllFilters() {
  RETURN_IF_FAILED(CheckUsable());
  FilterSection& section = Current();
  if (section.filters.empty()) return SE_E_OBJECT_CREATE_FAILED;
  // The map goes first, as its pointers refer to filters that the next line destroys.
  section.names.clear();
  section.filters.clear();
  section.selected = -1;
  filters_changed_ = true;
  return kOk;
}

Result CFilterListImpl::GetFilterByName(const Char* name, IFilter** filter) {
  return Guarded([&] {
    if (!name || !filter) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    FilterSection& section = Current();
    if (section.filters.empty()) return SE_E_OBJECT_CREATE_FAILED;
    const auto found = section.names.find(platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(name)));
    if (found == section.names.end()) return SE_E_NOT_FOUND;
    return HandOutCopy(*found->second, filter);
  });
}

Result CFilterListImpl::GetFieldList(IConnectorFieldList** fields) {
  return Guarded([&] {
    if (!fields) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    *fields = new CConnectorFieldListImpl(*fields_);
    return kOk;
  });
}

// The new filter is not yet in the list: it counts, and is saved, only after AddFilter, which
// checks the name again because another filter may have taken it meanwhile.
Result CFilterListImpl::CreateFilter(const Char* name, IFilter** filter) {
  return Guarded([&] {
    if (!name || !filter || !*name) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    std::string utf8;
    RETURN_IF_FAILED(FilterNameFromHost(name, &utf8));
    if (Current().names.contains(utf8)) return SE_E_FILTER_CODE_15326;
    auto created = std::make_unique<CFilterImpl>(resourcer_, fields_);
    created->set_name(std::move(utf8));
    *filter = Adopt(std::move(created));
    return kOk;
  });
}

Result CFilterListImpl::AddFilter(IFilter* filter) {
  return Guarded([&] {
    if (!filter) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!fields_) return SE_E_INVALID_OBJECT_STATE;
    // Only this library's own filter class can be copied into the list; another implementation of
    // the interface is refused.
    const auto* given = dynamic_cast<CFilterImpl*>(filter);
    if (!given) return SE_E_NULL_POINTER;
    FilterSection& section = Current();
    if (section.names.contains(given->name())) return SE_E_FILTER_CODE_15326;
    // The list owns a copy and the host keeps its object. The map must point at the copy, since
    // the host may release the original at any time.
    auto copy = std::make_unique<CFilterImpl>(*given);
    section.names.emplace(copy->name(), copy.get());
    section.filters.push_back(std::move(copy));
    filters_changed_ = true;
    return kOk;
  });
}

// Selects by name, not by identity: the filter handed in is usually a copy, so only its name is
// used and other edits to it are ignored. Null clears the selection.
Result CFilterListImpl::SelectFilter(IFilter* filter) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable());
    FilterSection& section = Current();
    if (section.filters.empty()) return SE_E_OBJECT_CREATE_FAILED;
    if (!filter) {
      if (section.selected != -1) filters_changed_ = true;
      section.selected = -1;
      return kOk;
    }
    std::string name;
    RETURN_IF_FAILED(ReadTextAsUtf8([&](Char* buffer, int32_t* size) { return filter->GetName(buffer, size); }, &name));
    if (name.empty()) return SE_E_NULL_POINTER;
    return SelectByUtf8Name(name);
  });
}

Result CFilterListImpl::SelectFilterByName(const Char* name) {
  return Guarded([&] {
    // Null and empty differ here: null clears the selection, an empty name is refused.
    if (name && !*name) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    FilterSection& section = Current();
    if (section.filters.empty()) return SE_E_OBJECT_CREATE_FAILED;
    if (!name) {
      if (section.selected != -1) settings_changed_ = true;
      section.selected = -1;
      return kOk;
    }
    return SelectByUtf8Name(platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(name)));
  });
}

Result CFilterListImpl::SelectByUtf8Name(const std::string& name) {
  FilterSection& section = Current();
  if (!section.names.contains(name)) return SE_E_NOT_FOUND;
  const auto position =
      std::ranges::find_if(section.filters, [&](const auto& filter) { return filter->name() == name; });
  const auto index = static_cast<int32_t>(position - section.filters.begin());
  // Choosing the filter that is already selected marks nothing. A real change needs only the
  // settings written, not the filters file.
  if (section.selected != index) settings_changed_ = true;
  section.selected = index;
  return kOk;
}

Result CFilterListImpl::GetSelectedFilterName(Char* buffer, int32_t* size) {
  return Guarded([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    IFilter* selected = nullptr;
    RETURN_IF_FAILED(GetSelectedFilter(&selected));
    const Result result = selected->GetName(buffer, size);
    // The name is already in the caller's buffer, so the temporary copy can go.
    selected->Release();
    return result;
  });
}

Result CFilterListImpl::GetSelectedFilter(IFilter** filter) {
  return Guarded([&] {
    if (!filter) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    const FilterSection& section = Current();
    // A selection of -1 is out of range too, so having none selected ends here.
    if (!InRange(section.selected, section.filters)) return SE_E_FILTER_NOT_STORED;
    return HandOutCopy(*section.filters[section.selected], filter);
  });
}

// Applies to the whole list, not to one section. The session sees it only when Save reaches
// StoreEnabledState.
Result CFilterListImpl::SetFilteringEnabled(uint32_t enabled) {
  RETURN_IF_FAILED(CheckUsable());
  disabled_ = enabled == 0 ? 1 : 0;
  settings_changed_ = true;
  return kOk;
}

Result CFilterListImpl::GetFilteringEnabled(uint32_t* enabled) {
  if (!enabled) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable());
  *enabled = disabled_ == 0 ? 1 : 0;
  return kOk;
}

Result CFilterListImpl::GetSectionCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  if (!fields_) return SE_E_INVALID_OBJECT_STATE;
  *count = static_cast<uint32_t>(sections_.size());
  return kOk;
}

// Save writes the current section alone, so changes to one section are to be saved before another
// is selected.
Result CFilterListImpl::SelectSection(int32_t index) {
  if (!InRange(index, sections_)) return SE_E_INDEX_OUT_OF_RANGE;
  current_ = index;
  return kOk;
}

Result CFilterListImpl::GetConnectorSection(uint32_t* index, IConnectorSection** section) {
  return Guarded([&] {
    if (!index || !section) return SE_E_NULL_POINTER;
    if (!fields_) return SE_E_INVALID_OBJECT_STATE;
    // The tables handle belongs to the session, which may be gone.
    RETURN_IF_FAILED(CheckValid());
    const System* partner = partner_.system();
    // A filter section keeps only its id, so the full record is looked up again in the partner's
    // system.
    const auto found = std::ranges::find_if(partner->sections,
                                            [&](const SectionRecord& each) { return each.SectionID == Current().id; });
    if (found == partner->sections.end()) return SE_E_INVALID_OBJECT_STATE;
    auto created = std::make_unique<CConnectorSectionImpl>(partner_system_id_, *found,
                                                           configuration_.GetTranslatorContext()->tables);
    *index = static_cast<uint32_t>(current_);
    *section = Adopt(std::move(created));
    return kOk;
  });
}

}  // namespace zrbond
