#include "connectors/field_map/field_map.h"

#include <memory>

#include "connectors/descriptions/connector_section.h"
#include "connectors/field_map/field_pairing.h"
#include "connectors/fields/connector_field.h"
#include "connectors/fields/connector_field_list.h"
#include "runtime/errors/guard.h"

namespace zrbond {

CFieldMapImpl::CFieldMapImpl(platform::GlobalHandle tables, int32_t section, CConfigurationMgr& configuration,
                             CSessionManager& sessions)
    : tables_(tables), configuration_(configuration), sessions_(sessions) {
  a_.section_index = section;
}

Result CFieldMapImpl::CheckLoaded() const {
  if (!a_.has_list()) return SE_E_FIELD_MAP_NOT_LOADED;
  return b_.has_list() ? kOk : SE_E_NO_FIELD_LIST;
}

// The checks that most operations start with, in their order.
Result CFieldMapImpl::CheckUsable(bool arguments_given) const {
  RETURN_IF_FAILED(CheckValid());
  return arguments_given ? CheckLoaded() : SE_E_NULL_POINTER;
}

Result CFieldMapImpl::Locate(const Side& side, IConnectorField* field, size_t* index) {
  const FieldRecord* record = RecordOfField(field);
  const auto found = record ? FindField(side.list, *record) : std::nullopt;
  if (!found) return SE_E_NOT_FOUND;
  *index = *found;
  return kOk;
}

// Sections.

std::vector<int32_t> CFieldMapImpl::MatchingSectionsOfB() const {
  std::vector<int32_t> matching;
  for (int32_t index = 0; InRange(index, b_.system.sections); ++index) {
    if (b_.system.sections[index].SectionType == a_.section().SectionType) matching.push_back(index);
  }
  return matching;
}

Result CFieldMapImpl::GetMatchingSectionCount(int32_t* count) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable(count != nullptr));
    *count = static_cast<int32_t>(MatchingSectionsOfB().size());
    return kOk;
  });
}

Result CFieldMapImpl::GiveSection(const Side& side, IConnectorSection** section) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable(true));
    if (!section) return SE_E_NULL_POINTER;
    *section = Adopt(std::make_unique<CConnectorSectionImpl>(side.system.head.SysID, side.section(), tables_));
    return kOk;
  });
}

Result CFieldMapImpl::GetSectionA(IConnectorSection** section) { return GiveSection(a_, section); }

Result CFieldMapImpl::GetSectionB(int32_t* index, IConnectorSection** section) {
  RETURN_IF_FAILED(GiveSection(b_, index ? section : nullptr));
  *index = b_.section_index;
  return kOk;
}

// Fields.

Result CFieldMapImpl::GiveFieldList(const Side& side, IConnectorFieldList** fields) const {
  return Guarded([&] {
    if (!fields) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable(true));
    *fields = new CConnectorFieldListImpl(side.list.fields);
    return kOk;
  });
}

Result CFieldMapImpl::GetFieldListA(IConnectorFieldList** fields) { return GiveFieldList(a_, fields); }

Result CFieldMapImpl::GetFieldListB(IConnectorFieldList** fields) { return GiveFieldList(b_, fields); }

Result CFieldMapImpl::GetMappedIndex(IConnectorField* a, int32_t* index) {
  RETURN_IF_FAILED(CheckUsable(a && index));
  size_t index_a = 0;
  RETURN_IF_FAILED(Locate(a_, a, &index_a));
  *index = a_.list.fields[index_a].map_link;
  return kOk;
}

Result CFieldMapImpl::MapField(IConnectorField* a, IConnectorField* b) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable(a && b));
    size_t index_a = 0;
    size_t index_b = 0;
    RETURN_IF_FAILED(Locate(a_, a, &index_a));
    RETURN_IF_FAILED(Locate(b_, b, &index_b));
    const FieldRecord& field_a = a_.list.fields[index_a];
    const FieldRecord& field_b = b_.list.fields[index_b];
    const int16_t former_a = field_b.map_link;
    if (former_a == static_cast<int16_t>(index_a)) return kOk;
    if (!AreTypesCompatible(field_a, field_b)) return SE_E_CODE_15352;

    PairFields(a_.list, index_a, b_.list, index_b);
    if (IsFixedList(field_a) && IsFixedList(field_b)) {
      // The former pair would go on sharing field B's value map, and take it along when it is removed.
      if (former_a != kNoMapLink) DropValueMap(former_a);
      return RebuildValueMap(index_a);
    }
    if (IsFixedList(field_a) || IsFixedList(field_b)) DropValueMap(index_a);
    return kOk;
  });
}

Result CFieldMapImpl::UnmapField(IConnectorField* a) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable(a != nullptr));
    size_t index = 0;
    RETURN_IF_FAILED(Locate(a_, a, &index));
    UnpairField(a_.list, index, b_.list);
    if (IsFixedList(a_.list.fields[index])) DropValueMap(index);
    return kOk;
  });
}

// Completeness.

bool CFieldMapImpl::CheckComplete() {
  const auto all_values_matched = [&](const FieldRecord& field) {
    uint32_t matched = 0;
    return IsFixedList(field) && Succeeded(GetValuesManager().CheckFieldValues(field, &matched)) && matched != 0;
  };
  return Succeeded(CheckLoaded()) && IsListComplete(a_.list, all_values_matched) &&
         IsListComplete(b_.list, [](const FieldRecord&) { return false; });
}

Result CFieldMapImpl::IsComplete(int32_t* complete) {
  return Guarded([&] {
    if (!complete) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    *complete = CheckComplete() ? 1 : 0;
    return kOk;
  });
}

}  // namespace zrbond
