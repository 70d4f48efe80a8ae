#include "tables/update/update_fixture.h"

#include <gmock/gmock.h>

#include "tables/formats/read_fixture.h"
#include "tables/maps/map_search.h"
#include "tables/table_walks.h"
#include "tables/update/tables_update.h"

namespace zrbond::test {
namespace {

using standin::kDesk;
using standin::kPhone;

// The update only hands the context back, so it can carry the list of codes.
[[nodiscard]] Result ZRBOND_CDECL RecordProgress(uint32_t code, uint32_t, uint32_t, TranslatorContext* context) {
  reinterpret_cast<std::vector<uint32_t>*>(context)->push_back(code);
  return E_FAIL;
}

}  // namespace

UpdateFixture::UpdateFixture() {
  for (const standin::SampleConnector& connector : standin::kSampleConnectors) Change(connector, "", "");
}

UpdateFixture::~UpdateFixture() {
  EXPECT_THAT(temporary_.List(), testing::IsEmpty());
  EXPECT_THAT(configuration_.List(), testing::IsSubsetOf({"Tables.caf", "Tables.ztb"}));
}

void UpdateFixture::Install(const Guid& class_id, const std::string& file_name, const std::string& bytes,
                            uint32_t category) {
  EXPECT_EQ(standin::RegisterConnector(class_id, connectors_.Write(file_name, bytes), category), platform::Error::kOk);
}

void UpdateFixture::Change(const standin::SampleConnector& connector, std::string_view part,
                           std::string_view replacement) {
  const std::string text = ReadFileText(standin::SampleTablePath(connector));
  Install(connector.class_id, std::string(connector.table_file), Replaced(text, part, replacement));
}

TableError UpdateFixture::Update(const CategoryMask& mask) {
  progress_.clear();
  const CConnectorReady ready(1, configuration_.path(), "ZRDATA");
  return UpdateTablesFromConnectors(&mask, RecordProgress, &ready, tables_path_,
                                    reinterpret_cast<TranslatorContext*>(&progress_));
}

std::vector<std::string> UpdateFixture::SystemNames() const {
  TableDatabase tables;
  EXPECT_EQ(ZRTBOpen(tables, tables_path_, kTablesRead), kTableOk);
  std::vector<std::string> names;
  for (const int id : UsedSystemIds(tables)) names.emplace_back(SystemOf(tables, id).head.SysName);
  return names;
}

size_t UpdateFixture::ListCount() const {
  TableDatabase tables;
  EXPECT_EQ(ZRTBOpen(tables, tables_path_, kTablesRead), kTableOk);
  return UsedFieldListIndexes(tables).size();
}

void UpdateFixture::PairDeskWith(const standin::SampleConnector& partner) const {
  TableDatabase tables;
  ASSERT_EQ(ZRTBOpen(tables, tables_path_, kTablesReadWrite), kTableOk);
  ASSERT_EQ(ZRTBCreateDefaultMapsForSystems(tables, kDesk.system_id, partner.system_id), kTableOk);
  ASSERT_EQ(ZRTBClose(tables), kTableOk);
}

UpdateFixture::Pairs UpdateFixture::DeskPairs(int desk_section, const standin::SampleConnector& partner,
                                              int partner_section) const {
  TableDatabase tables;
  EXPECT_EQ(ZRTBOpen(tables, tables_path_, kTablesRead), kTableOk);  // so that the search can make no map
  const int id =
      ZRTBFindFieldMap(tables, kDesk.system_id, desk_section + 1, partner.system_id, partner_section + 1, nullptr);
  if (id == 0) return {};

  const FieldMap map = MapOf(tables, id);
  const FieldList source = ListOf(tables, map.head.source_list);
  const FieldList target = ListOf(tables, map.head.target_list);
  Pairs pairs;
  for (size_t i = 0; i < map.entries.size(); ++i) {
    if (map.entries[i] != kUnmapped) pairs[source.fields.at(i).Name] = target.fields.at(map.entries[i]).Name;
  }
  return pairs;
}

UpdateFixture::Pairs UpdateFixture::DeskToPhoneAddresses() const {
  return DeskPairs(kDesk.sections.addresses, kPhone, kPhone.sections.addresses);
}

}  // namespace zrbond::test
