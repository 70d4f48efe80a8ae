// How a field map comes out of the tables and goes back.
#include <utility>

#include "connectors/field_map/field_map.h"
#include "connectors/field_map/field_pairing.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "runtime/profile/profile.h"
#include "tables/maps/default_field_map.h"
#include "tables/maps/map_search.h"
#include "tables/shared_tables.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("FieldMapImpl");

// Hosts know this code for a field map's unreadable system or profile, and for an incomplete one.
constexpr Result kFieldMapUnusable = SE_E_FOLDER_MAPPING_INACTIVE;

// Once a record has been turned round, the descriptors of the other maps that use it must follow.
bool TurnMapsSharingRecord(TableDatabase& tables, int id) {
  for (const int other : UsedFieldMapIds(tables)) {
    if (other == id || ZRTBResolveMapConfig(tables, other) != ZRTBResolveMapConfig(tables, id)) continue;
    MapConfigRecord config{};
    if (ZRTBReadFieldMap(tables, other, &config, nullptr) != kTableOk) return false;
    const MapEnd source = config.source;
    config.source = config.target;
    config.target = source;
    if (ZRTBWriteFieldMap(tables, other, &config, nullptr) != kTableOk) return false;
  }
  return true;
}

}  // namespace

// What the work changed reaches the disk before it answers success: a map made or stored must survive a crash.
template <typename Work>
Result CFieldMapImpl::WithTables(Work work) {
  return Guarded([&] {
    const LockedTables locked(tables_);
    if (!locked.get()) return SE_E_MEMORY_LOCK_FAILED;
    TableDatabase& tables = *locked.get();
    const Result result = work(tables);
    if (Failed(result)) return result;
    return ZRTBCommit(tables) == kTableOk ? result : SE_E_CODE_15136;
  });
}

// Loading.

void CFieldMapImpl::Side::ReadList(TableDatabase& tables) {
  list = {};
  list_index = FindFieldList(tables, system.head.SysID, section().SectionType, section().SectionID, &list);
  list_changed = false;
  ClearMapLinks(&list);
}

Result CFieldMapImpl::Load(bool refresh) {
  a_.list_index = kNoTableId;
  return WithTables([&](TableDatabase& tables) {
    RETURN_IF_FAILED(LoadSideA(tables));
    RETURN_IF_FAILED(LoadSideB(tables));
    const int id = FindOrCreateMap(tables);
    if (id <= 0) return SE_E_FIELD_MAP_NOT_LOADED;
    b_.ReadList(tables);  // only now, as making the map may have given the section its list
    RETURN_IF_FAILED(ReadMap(tables, id));
    return refresh ? RefreshConnectorFields() : kOk;
  });
}

Result CFieldMapImpl::LoadSideA(TableDatabase& tables) {
  if (ZRTBReadSystem(tables, ZRTBGetMainSystem(tables), &a_.system) != kTableOk) return kFieldMapUnusable;
  if (!InRange(a_.section_index, a_.system.sections)) return SE_E_FIELD_MAP_NOT_LOADED;
  a_.ReadList(tables);
  return kOk;
}

Result CFieldMapImpl::LoadSideB(TableDatabase& tables) {
  CZRXProfile profile(configuration_.GetProfilePath());
  if (IsFailure(profile.Load(ProfileNumber(a_.section_index)))) return kFieldMapUnusable;
  if (ZRTBReadSystem(tables, profile.partner_system_id, &b_.system) != kTableOk) return SE_E_NO_FIELD_LIST;
  const std::vector<int32_t> matching = MatchingSectionsOfB();
  if (matching.empty()) return SE_E_FIELD_MAP_NOT_LOADED;
  b_.section_index = matching.front();
  return kOk;
}

// The id of the map that the user edits, which starts as a copy of the base map. Not above 0 when there can be none.
int CFieldMapImpl::FindOrCreateMap(TableDatabase& tables) const {
  const MapEnd a = a_.map_end();
  const MapEnd b = b_.map_end();
  const int id = ZRTBFindFieldMap(tables, a.system, a.list_number, b.system, b.list_number, nullptr);
  if (id > 0) return id;

  const int base =
      ZRTBCreateDefaultMap(tables, a_.section().SectionType, a.system, a.list_number, b.system, b.list_number);
  StoredMap copy;
  if (base <= 0 || ReadOrientedFieldMap(tables, base, a, &copy.config, &copy.record) != kTableOk) return kNoTableId;
  MakeTemplateMap(&copy.config, &copy.record);
  return AddFieldMapUnderFreeId(tables, copy.config, copy.record);
}

Result CFieldMapImpl::ReadMap(TableDatabase& tables, int id) {
  stored_.reset();
  StoredMap map;
  if (ReadOrientedFieldMap(tables, id, a_.map_end(), &map.config, &map.record) != kTableOk) return SE_E_CODE_15051;
  ApplyMap(tables, map.record);
  stored_ = std::move(map);
  return kOk;
}

// A map's entries count the fields of the stored lists. So they are applied to those, and the pairs are then carried
// over to any fields that a connector has reported since.
void CFieldMapImpl::ApplyMap(TableDatabase& tables, const FieldMap& map) {
  FieldList list_a = a_.list;
  FieldList list_b = b_.list;
  // A list that cannot be read again is left as it was read before.
  if (a_.list_changed) static_cast<void>(ZRTBReadFieldList(tables, a_.list_index, &list_a));
  if (b_.list_changed) static_cast<void>(ZRTBReadFieldList(tables, b_.list_index, &list_b));
  ApplyMapEntries(map.entries, list_a, list_b);
  if (a_.list_changed) ReplaceFields(list_a, a_.list.fields, list_b);
  if (b_.list_changed) ReplaceFields(list_b, b_.list.fields, list_a);
  a_.list = std::move(list_a);
  b_.list = std::move(list_b);
}

Result CFieldMapImpl::SelectSectionB(int32_t n) {
  RETURN_IF_FAILED(CheckUsable(true));
  return WithTables([&](TableDatabase& tables) {
    const std::vector<int32_t> matching = MatchingSectionsOfB();
    if (!InRange(n, matching)) return SE_E_INDEX_OUT_OF_RANGE;
    if (matching[n] == b_.section_index) return kOk;

    b_.section_index = matching[n];
    b_.ReadList(tables);
    ClearMapLinks(&a_.list);
    stored_.reset();
    if (!b_.has_list()) return SE_E_NO_FIELD_LIST;
    if (const int id = FindOrCreateMap(tables); id > 0) RETURN_IF_FAILED(ReadMap(tables, id));
    return RefreshConnectorFields();
  });
}

// Going back to the default.

Result CFieldMapImpl::ResetToDefault() {
  RETURN_IF_FAILED(CheckUsable(true));
  return WithTables([&](TableDatabase& tables) {
    const MapEnd a = a_.map_end();
    const MapEnd b = b_.map_end();
    MapConfigRecord config{};
    if (std::optional<FieldMap> map = ZRTBCreateTemplateMap(tables, b_.section().SectionType, a.system, a.list_number,
                                                            b.system, b.list_number, &config)) {
      OrientFieldMap(tables, a, &config, &*map);
      ApplyMap(tables, *map);
      if (stored_) stored_->record = std::move(*map);
    } else {
      RETURN_IF_FAILED(BuildDefaultPairing());
    }
    return BuildDefaultValueMaps();
  });
}

// Computes the pairing from the two lists alone. A failure leaves the pairing as it was.
Result CFieldMapImpl::BuildDefaultPairing() {
  FieldList list_a = a_.list;
  FieldList list_b = b_.list;
  ClearMapLinks(&list_a);
  ClearMapLinks(&list_b);
  FieldDefinitionSelection selection;
  if (BuildDefaultFieldMap(&selection, &list_a, &list_b) != kTableOk) return SE_E_BAD_INDEX;
  a_.list = std::move(list_a);
  b_.list = std::move(list_b);
  return kOk;
}

// Saving.

Result CFieldMapImpl::Save(int32_t* saved) {
  RETURN_IF_FAILED(CheckUsable(saved != nullptr));
  *saved = 0;
  RETURN_IF_FAILED(Guarded([&] { return CheckComplete() ? kOk : kFieldMapUnusable; }));
  return WithTables([&](TableDatabase& tables) {
    RETURN_IF_FAILED(GetValuesManager().Save());
    if (!WriteMap(tables) || ZRTBCommit(tables) != kTableOk) return kOk;
    *saved = 1;
    return MarkProfileChanged();
  });
}

bool CFieldMapImpl::WriteMap(TableDatabase& tables) {
  if (!stored_ && ZRTBFindFreeFieldMapId(tables) <= 0) return false;
  for (const Side* side : {&a_, &b_}) {
    if (side->list_changed && ZRTBWriteFieldList(tables, side->list_index, side->list) != kTableOk) return false;
  }
  return stored_ ? RewriteStoredMap(tables) : AddDefaultMap(tables);
}

bool CFieldMapImpl::RewriteStoredMap(TableDatabase& tables) {
  const int id = stored_->config.map_id;
  MapConfigRecord before{};
  if (ZRTBReadFieldMap(tables, id, &before, nullptr) != kTableOk) return false;

  FieldMap& record = stored_->record;
  record.head.source_list = static_cast<uint16_t>(a_.list_index);
  record.head.target_list = static_cast<uint16_t>(b_.list_index);
  record.entries = MapEntriesFromLinks(a_.list);
  if (ZRTBWriteFieldMap(tables, id, nullptr, &record) != kTableOk) return false;

  if (before.source == a_.map_end()) return true;
  return ZRTBWriteFieldMap(tables, id, &stored_->config, nullptr) == kTableOk && TurnMapsSharingRecord(tables, id);
}

bool CFieldMapImpl::AddDefaultMap(TableDatabase& tables) {
  FieldMap record{.entries = MapEntriesFromLinks(a_.list)};
  record.head.source_list = static_cast<uint16_t>(a_.list_index);
  record.head.target_list = static_cast<uint16_t>(b_.list_index);
  const int id = AddBaseMap(tables, a_.list.head.SECTYPE, a_.map_end(), b_.map_end(), std::move(record));
  return id > 0 && Succeeded(ReadMap(tables, id));
}

// Tells the next run that the fields are paired differently. The map is stored by now, but a run that missed the mark
// would go on with the old pairing, so a failure is reported.
Result CFieldMapImpl::MarkProfileChanged() const {
  CZRXProfile profile(configuration_.GetProfilePath());
  ProfileError error = profile.Load(ProfileNumber(a_.section_index));
  if (!IsFailure(error)) {
    profile.MarkChanged(kChangedFieldMap);
    error = profile.Save(profile.GetCurrentProfileNumber());
  }
  if (!IsFailure(error)) return kOk;
  kLog.Error(NumberOf(error));
  return SE_E_PROFILE_RECORD_FAILED;
}

}  // namespace zrbond
