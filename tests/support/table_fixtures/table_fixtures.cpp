#include "support/table_fixtures/table_fixtures.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace zrbond::test {

System MakeSystem(int id, const std::vector<SectionSketch>& sections, const std::string& clsid) {
  System system;
  system.head.SysID = static_cast<int16_t>(id);
  system.head.SysAttrib = kSystemEnabled;
  system.head.section_count = static_cast<int16_t>(sections.size());
  SetFixedText(system.head.SysName, "System " + std::to_string(id));
  SetFixedText(system.head.SystemCode, clsid);
  SetFixedText(system.head.IConnectorCLSID, clsid);
  for (const SectionSketch& sketch : sections) {
    const size_t index = system.sections.size();
    if (index < std::extent_v<decltype(SystemRecord::SectionType)>) {
      system.head.SectionType[index] = static_cast<int16_t>(sketch.type);
    }
    system.sections.push_back({.SectionID = sketch.id,
                               .SectionType = sketch.type,
                               .SectionSubType = sketch.sub_type,
                               .SectionAttrib = sketch.attribs});
    SetFixedText(system.sections.back().Name, "Section " + std::to_string(sketch.id));
  }
  return system;
}

FieldRecord MakeField(const FieldSketch& sketch) {
  FieldRecord field{.ItemNo = sketch.item,
                    .map_link = kNoMapLink,
                    .Type = static_cast<uint8_t>(sketch.type),
                    .MapCode = sketch.code,
                    .Attribs = sketch.attribs};
  SetFixedText(field.Name, sketch.label);
  SetFixedText(field.Label, sketch.label);
  return field;
}

FieldList MakeFieldList(int system, int section_id, int section_type, const std::vector<FieldSketch>& fields) {
  FieldList list{{.COUNT = static_cast<int16_t>(fields.size()),
                  .APP = static_cast<uint16_t>(system),
                  .SECID = static_cast<uint16_t>(section_id),
                  .SECTYPE = static_cast<uint16_t>(section_type)}};
  SetFixedText(list.head.NAME, "List");
  for (const FieldSketch& sketch : fields) list.fields.push_back(MakeField(sketch));
  return list;
}

System SystemOf(TableDatabase& tables, int id) {
  System system;
  EXPECT_EQ(ZRTBReadSystem(tables, id, &system), kTableOk) << "system " << id;
  return system;
}

FieldList ListOf(TableDatabase& tables, int index) {
  FieldList list;
  EXPECT_EQ(ZRTBReadFieldList(tables, index, &list), kTableOk) << "field list " << index;
  return list;
}

FieldMap MapOf(TableDatabase& tables, int id) {
  FieldMap map;
  EXPECT_EQ(ZRTBReadFieldMap(tables, id, nullptr, &map), kTableOk) << "field map " << id;
  return map;
}

TestTables::TestTables(std::string path) : path_(std::move(path)) {
  EXPECT_EQ(ZRTBCreate(path_), kTableOk);
  Reopen();
}

void TestTables::Close() { EXPECT_EQ(ZRTBClose(db_), kTableOk); }

void TestTables::Reopen(TableOpenMode mode) {
  Close();
  EXPECT_EQ(ZRTBOpen(db_, path_, mode), kTableOk);
}

void TestTables::AddSystem(const System& system) { EXPECT_EQ(ZRTBAddSystem(db_, system.head.SysID, system), kTableOk); }

int TestTables::AddList(const FieldList& list) {
  const int index = ZRTBFindFreeFieldList(db_);
  EXPECT_EQ(ZRTBAddFieldList(db_, index, list), kTableOk);
  return index;
}

int TestTables::AddBaseMap(int source_list, int target_list, const std::vector<uint16_t>& entries) {
  return AddMap(
      {{static_cast<uint16_t>(source_list), static_cast<uint16_t>(target_list), "Default", kMapRecordBase}, entries},
      kMapConfigBase | kMapConfigDefault);
}

int TestTables::AddUserMap(int source_list, int target_list, const std::vector<uint16_t>& entries) {
  return AddMap(
      {{static_cast<uint16_t>(source_list), static_cast<uint16_t>(target_list), "Template", kMapRecordTemplate},
       entries},
      kMapConfigTemplate | kMapConfigDefault);
}

int TestTables::AddSharingMap(int owner, MapEnd source, MapEnd target) {
  MapConfigRecord config = ReadConfig(owner);
  config.source = source;
  config.target = target;
  const int id = ZRTBFindFreeFieldMapId(db_);
  EXPECT_EQ(ZRTBAddFieldMap(db_, id, &config, nullptr), kTableOk);
  return id;
}

int TestTables::AddMap(const FieldMap& map, uint32_t config_flags) {
  const FieldListRecord source = ReadList(map.head.source_list).head;
  const FieldListRecord target = ReadList(map.head.target_list).head;
  const MapConfigRecord config{.section_type = source.SECTYPE,
                               .source = MakeMapEnd(source.APP, source.SECID),
                               .target = MakeMapEnd(target.APP, target.SECID),
                               .second_id = kNoSecondMapId,
                               .flags = config_flags};
  const int id = ZRTBFindFreeFieldMapId(db_);
  EXPECT_EQ(ZRTBAddFieldMap(db_, id, &config, &map), kTableOk);
  return id;
}

MapConfigRecord TestTables::ReadConfig(int id) {
  MapConfigRecord config{};
  EXPECT_EQ(ZRTBReadFieldMap(db_, id, &config, nullptr), kTableOk);
  return config;
}

}  // namespace zrbond::test
