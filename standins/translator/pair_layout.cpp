#include "translator/pair_layout.h"

#include "platform/bytes.h"
#include "platform/paths.h"
#include "tables/maps/map_search.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"
#include "zrbond/connector_fields.h"

namespace zrbond::standin {
namespace {

// A field with these bits tells records apart and is never carried over.
constexpr uint32_t kIdentifierAttribs = 0x1200000;

std::optional<PairSide> LoadSide(TableDatabase& tables, int16_t system_id, int32_t section_type,
                                 std::optional<int32_t> sub_type) {
  PairSide side;
  if (ZRTBReadSystem(tables, system_id, &side.system) != kTableOk) return std::nullopt;
  const SectionRecord* found = nullptr;
  for (const SectionRecord& section : side.system.sections) {
    if (section.SectionType == section_type && (!sub_type || section.SectionSubType == *sub_type)) {
      found = &section;
      break;
    }
  }
  if (!found) return std::nullopt;
  side.section = *found;
  if (FindFieldList(tables, system_id, section_type, found->SectionID, &side.fields) == kNoTableId) return std::nullopt;
  return side;
}

std::string Translate(const std::string& value, const char* from, const char* to, IFieldValueMatch* maps) {
  const char* key = nullptr;
  const char* text = nullptr;
  if (!maps || value.empty() || Failed(maps->IsValueMapped(from, value.c_str(), &key)) || !key) return value;
  return Succeeded(maps->GetMappedValue(to, key, &text)) && text ? std::string(text) : value;
}

bool IsFixedList(const FieldRecord& field) { return (field.Attribs & kFieldFlagFixedList) != 0; }

}  // namespace

std::string PairSide::app_loc() const { return std::string(FixedText(system.head.AppLoc)); }
std::string PairSide::code() const { return std::string(FixedText(section.Code)); }
std::string PairSide::class_text() const { return std::string(FixedText(system.head.IConnectorCLSID)); }
std::string PairSide::name() const { return std::string(FixedText(system.head.SysName)); }

std::vector<std::string> PairSide::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldRecord& field : fields.fields) names.emplace_back(FixedText(field.Name));
  return names;
}

std::optional<size_t> PairSide::FindField(std::string_view name) const {
  for (size_t i = 0; i < fields.fields.size(); ++i) {
    if (FixedText(fields.fields[i].Name) == name) return i;
  }
  return std::nullopt;
}

std::string PairLayout::ToPartner(const CarriedField& field, const std::string& value, IFieldValueMatch* maps) const {
  const FieldRecord& from = main.fields.fields[field.main];
  const FieldRecord& to = partner.fields.fields[field.partner];
  if (!IsFixedList(from) || !IsFixedList(to)) return value;
  return Translate(value, std::string(FixedText(from.Label)).c_str(), std::string(FixedText(to.Label)).c_str(), maps);
}

std::string PairLayout::ToMain(const CarriedField& field, const std::string& value, IFieldValueMatch* maps) const {
  const FieldRecord& from = partner.fields.fields[field.partner];
  const FieldRecord& to = main.fields.fields[field.main];
  if (!IsFixedList(from) || !IsFixedList(to)) return value;
  return Translate(value, std::string(FixedText(from.Label)).c_str(), std::string(FixedText(to.Label)).c_str(), maps);
}

std::optional<PairLayout> LoadPairLayout(TableDatabase& tables, int16_t main_system, int16_t partner_system,
                                         int32_t section_type, int32_t section_sub_type, std::string* problem) {
  auto main = LoadSide(tables, main_system, section_type, section_sub_type);
  auto partner = LoadSide(tables, partner_system, section_type, std::nullopt);
  if (!main || !partner) {
    *problem = "the tables lack a section or its fields";
    return std::nullopt;
  }
  // Stores, histories and attachment contents are named after these, inside the configuration's folder.
  for (const PairSide* side : {&*main, &*partner}) {
    if (!platform::IsPlainFileName(side->app_loc()) || !platform::IsPlainFileName(side->code())) {
      *problem = "the tables name a store that is not a plain file name: " + side->app_loc() + "/" + side->code();
      return std::nullopt;
    }
  }
  PairLayout layout{std::move(*main), std::move(*partner), {}};
  const int map_id = ZRTBFindFieldMap(tables, main_system, layout.main.section.SectionID, partner_system,
                                      layout.partner.section.SectionID, nullptr);
  FieldMap map;
  const MapEnd source = MakeMapEnd(main_system, layout.main.section.SectionID);
  if (map_id < 1 || ReadOrientedFieldMap(tables, map_id, source, nullptr, &map) != kTableOk) {
    *problem = "the pair has no field map";
    return std::nullopt;
  }
  const std::vector<FieldRecord>& main_fields = layout.main.fields.fields;
  const std::vector<FieldRecord>& partner_fields = layout.partner.fields.fields;
  for (size_t source_field = 0; source_field < map.entries.size() && source_field < main_fields.size();
       ++source_field) {
    const uint16_t target = map.entries[source_field];
    if (target == kUnmapped || target >= partner_fields.size()) continue;
    if ((main_fields[source_field].Attribs | partner_fields[target].Attribs) & kIdentifierAttribs) continue;
    layout.carried.push_back({source_field, target});
  }
  return layout;
}

}  // namespace zrbond::standin
