// What a field map asks of the two connectors: their current fields, and the values of their fixed-list fields.
#include <string>
#include <utility>

#include "connectors/field_map/field_map.h"
#include "connectors/field_map/field_pairing.h"
#include "connectors/fields/connector_field.h"
#include "connectors/sessions/field_values_query.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

// SectionRecord::SectionAttrib: the connector may report other fields than the tables hold.
constexpr uint32_t kSectionRefreshesFields = 0x800;

// The cast is unchecked, so the list must be set and be a CFieldValueListImpl. RebuildValueMap
// comes here only once both queries have succeeded.
const CFieldValueListImpl& ValuesIn(const Owned<IFieldValueList>& list) {
  return static_cast<const CFieldValueListImpl&>(*list);
}

}  // namespace

// Fields.

Result CFieldMapImpl::RefreshConnectorFields() {
  // Each call also gets the opposite side, whose links must be renumbered when fields are
  // replaced. If side B fails, side A keeps the fields it has just taken.
  const TranslatorContext& context = *configuration_.GetTranslatorContext();
  RETURN_IF_FAILED(RefreshSide(a_, b_, FixedText(context.main_connector_text)));
  return RefreshSide(b_, a_, FixedText(context.other_connector_text));
}

Result CFieldMapImpl::RefreshSide(Side& side, Side& other, std::string_view connector_text) {
  const SectionRecord& section = side.section();
  // A section without a list is passed over too, as there is nothing to compare with and no index
  // to write new fields under.
  if (!(section.SectionAttrib & kSectionRefreshesFields) || !side.has_list()) return kOk;

  const Guid connector = ConnectorClassOf(side.system.head);
  return WithConnectorSession(sessions_, connector, kRoleFields, [&] {
    CSessionUtilityHolder* holder = nullptr;
    const CFieldAccessor* accessor = nullptr;
    std::vector<FieldRecord> fields;
    RETURN_IF_FAILED(sessions_.GetUtilityHolder(&connector, &holder));
    RETURN_IF_FAILED(holder->GetFieldAccessor(section.SectionType, section.SectionSubType, &accessor));
    RETURN_IF_FAILED(accessor->UpdateFields(side.list.fields, std::string(connector_text).c_str(), &fields));
    // An empty answer counts as no news, so it cannot wipe the list. When the fields do differ,
    // the mark makes WriteMap store the new list before the map entries that count its fields.
    if (!fields.empty() && FieldsDiffer(fields, side.list.fields)) {
      ReplaceFields(side.list, std::move(fields), other.list);
      side.list_changed = true;
    }
    return kOk;
  });
}

// Values.

CFixedListValuesManager& CFieldMapImpl::GetValuesManager() {
  // Both sides must be loaded before the first call, which fixes the section and partner system;
  // later calls return the same object. As emplace takes its arguments by reference, the unary
  // plus hands it a temporary instead of the record's own member.
  if (!values_)
    values_.emplace(a_.section_index, +b_.system.head.SysID, platform::FolderOf(configuration_.GetProfilePath()));
  return *values_;
}

Result CFieldMapImpl::CheckFixedListField(IConnectorField* field) const {
  RETURN_IF_FAILED(CheckValid());
  if (!field) return SE_E_NULL_POINTER;
  uint32_t flags = 0;
  RETURN_IF_FAILED(field->GetFlags(&flags));
  // A field that is no fixed list gets the same code as a null one.
  if (!(flags & kFieldFlagFixedList)) return SE_E_NULL_POINTER;
  return a_.has_list() ? kOk : SE_E_FIELD_MAP_NOT_LOADED;
}

Result CFieldMapImpl::LocateFixedListField(IConnectorField* a, size_t* index) const {
  RETURN_IF_FAILED(CheckFixedListField(a));
  return Locate(a_, a, index);
}

// The codes matter to BuildDefaultValueMaps: an unmapped field gives SE_E_NOT_FOUND, but a partner
// that is no fixed list gives SE_E_NULL_POINTER, which it passes over.
Result CFieldMapImpl::CheckFixedListPartner(size_t a) const {
  RETURN_IF_FAILED(CheckLoaded());
  const int16_t partner = a_.list.fields[a].map_link;
  if (partner == kNoMapLink) return SE_E_NOT_FOUND;
  return IsFixedList(b_.list.fields[partner]) ? kOk : SE_E_NULL_POINTER;
}

// Side A is searched first, and the first list that holds the same field decides which connector
// is asked.
Result CFieldMapImpl::QueryValues(const FieldRecord& field, IFieldValueList** values) {
  for (const Side* side : {&a_, &b_}) {
    const auto index = FindField(side->list, field);
    if (!index) continue;
    // Connectors are asked without the sub-type here.
    return QueryConnectorFieldValues(sessions_, ConnectorClassOf(side->system.head), side->list.fields[*index],
                                     {.type = a_.section().SectionType}, values);
  }
  return SE_E_NOT_FOUND;
}

// Both value lists are fetched before the manager rebuilds the field, so a failed query leaves its
// value map as it was.
Result CFieldMapImpl::RebuildValueMap(size_t a) {
  RETURN_IF_FAILED(CheckFixedListPartner(a));
  const FieldRecord& field_a = a_.list.fields[a];
  const FieldRecord& field_b = b_.list.fields[field_a.map_link];
  Owned<IFieldValueList> values_a;
  Owned<IFieldValueList> values_b;
  RETURN_IF_FAILED(QueryValues(field_a, Out(values_a)));
  RETURN_IF_FAILED(QueryValues(field_b, Out(values_b)));
  GetValuesManager().RebuildField(field_a, field_b, ValuesIn(values_a), ValuesIn(values_b));
  return kOk;
}

void CFieldMapImpl::DropValueMap(size_t a) {
  IgnoreFailure(GetValuesManager().RemoveField(LabelOf(a_.list.fields[a])), "the field may have no value map");
}

Result CFieldMapImpl::BuildDefaultValueMaps() {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckUsable(true));
    CFixedListValuesManager& values = GetValuesManager();
    for (size_t index = 0; index < a_.list.fields.size(); ++index) {
      const FieldRecord& field = a_.list.fields[index];
      // A field that already has a value map is skipped, which keeps matches set through
      // SetValueMatch.
      if (!IsFieldMapped(field) || !IsFixedList(field) || values.HasField(LabelOf(field).c_str())) continue;
      values.UnlinkField(LabelOf(field).c_str());
      const Result built = RebuildValueMap(index);
      const bool partner_has_no_list = built == SE_E_NULL_POINTER;
      // Any other failure returns before the save below, so the value maps built so far stay in
      // the manager unsaved by this call.
      if (Failed(built) && !partner_has_no_list) return built;
    }
    return values.Save();
  });
}

Result CFieldMapImpl::QueryFieldValues(IConnectorField* field, IFieldValueList** values) {
  return Guarded([&] {
    // A null `values` is passed on as a null field, so one check refuses both.
    RETURN_IF_FAILED(CheckFixedListField(values ? field : nullptr));
    const FieldRecord* record = RecordOfField(field);
    return record ? QueryValues(*record, values) : SE_E_NOT_FOUND;
  });
}

// Unlike BuildDefaultValueMaps, this also redoes a value map that exists, and it leaves the saving
// to a later call.
Result CFieldMapImpl::BuildValueMap(IConnectorField* a) {
  return Guarded([&] {
    size_t index = 0;
    RETURN_IF_FAILED(LocateFixedListField(a, &index));
    return RebuildValueMap(index);
  });
}

Result CFieldMapImpl::SetValueMatch(IConnectorField* a, const Char* value, const Char* partner_value) {
  return Guarded([&] {
    if (!a) return SE_E_NULL_POINTER;
    size_t index = 0;
    RETURN_IF_FAILED(LocateFixedListField(a, &index));
    // A match needs a fixed-list partner to refer to. GetMatchedValues makes no such check.
    RETURN_IF_FAILED(CheckFixedListPartner(index));
    if (!value || !partner_value) return SE_E_NULL_POINTER;
    return GetValuesManager().SetValueMatch(LabelOf(a_.list.fields[index]), platform::Utf16ToUtf8(value).c_str(),
                                            platform::Utf16ToUtf8(partner_value).c_str());
  });
}

Result CFieldMapImpl::GetMatchedValues(IConnectorField* a, const Char* value, IFieldValueList** values) {
  return Guarded([&] {
    size_t index = 0;
    RETURN_IF_FAILED(LocateFixedListField(a, &index));
    if (!value) return SE_E_NULL_POINTER;
    return GetValuesManager().BuildValueList(LabelOf(a_.list.fields[index]), platform::Utf16ToUtf8(value).c_str(),
                                             values);
  });
}

}  // namespace zrbond
