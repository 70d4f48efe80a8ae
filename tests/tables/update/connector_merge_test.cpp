#include "tables/update/connector_merge.h"

#include <gmock/gmock.h>

#include <map>

#include "tables/formats/read_fixture.h"
#include "tables/table_walks.h"
#include "tables/update/connector_text.h"
#include "tables/update/update_errors.h"

namespace zrbond::test {
namespace {

using Names = std::map<int, std::string>;

class ConnectorMerge : public ReadFixture {
 protected:
  TableError MergeText(const std::string& text, const Guid& connector = kAlpha, const CategoryMask& mask = {1, {0x1}}) {
    WorkingTable working;
    EXPECT_EQ(working.Create(), kTableOk);
    EXPECT_EQ(working.Open(), kTableOk);
    EXPECT_EQ(ReadTablesFromMemory(text.c_str(), working.tables(), TableFileType::kMemoryText4), kTableOk);
    return MergeConnectorSystem(connector, working.tables(), tables(), mask);
  }

  TableError Merge(const std::vector<MadeUpSystem>& systems) {
    return MergeText(ConnectorText(systems), systems.front().connector);
  }

  Names Systems() {
    Names names;
    for (const int id : UsedSystemIds(tables())) {
      const System system = SystemOf(tables(), id);
      EXPECT_EQ(+system.head.SysID, id);
      names[id] = system.head.SysName;
    }
    return names;
  }

  // Also checks that each list belongs to the system that it is named for.
  Names Lists() {
    Names names;
    for (const int index : UsedFieldListIndexes(tables())) {
      const FieldList list = ListOf(tables(), index);
      EXPECT_STREQ(SystemOf(tables(), list.head.APP).head.SysName, list.head.NAME);
      names[index] = list.head.NAME;
    }
    return names;
  }
};

TEST_F(ConnectorMerge, TakesOnlyTheSystemsOfItsClassAndMask) {
  std::string text = ConnectorText({{.id = 1, .name = "Hub"},
                                    {.id = 2, .name = "Mine", .lists = {0}},
                                    {.id = 3, .name = "Foreign", .connector = kBeta, .lists = {1}},
                                    {.id = 4, .name = "Companion", .companion = true},
                                    {.id = 200, .name = "Outside", .product_flags = 0x2}});
  text = Replaced(text, ",,{A1FA", ",,{a1fa");
  ASSERT_EQ(MergeText(text), kTableOk);
  EXPECT_EQ(Systems(), (Names{{2, "Mine"}, {4, "Companion"}}));
  EXPECT_EQ(Lists(), (Names{{0, "Mine"}}));

  ASSERT_EQ(MergeText(text, kAlpha, {0, {}}), kTableOk);
  EXPECT_EQ(Systems(), (Names{{2, "Mine"}, {4, "Companion"}, {200, "Outside"}}));
  EXPECT_EQ(MergeText(text, Guid{}), kUpdateNullClass);
}

TEST_F(ConnectorMerge, NewSystemsAndListsTakeNumbersThatAreFreeInBoth) {
  ASSERT_EQ(Merge({{.id = 2, .name = "First", .connector = kBeta, .lists = {0, 255}}}), kTableOk);
  ASSERT_EQ(Merge({{.id = 2, .name = "A", .lists = {0, 255}}, {.id = 3, .name = "B", .lists = {2}}}), kTableOk);

  EXPECT_EQ(Systems(), (Names{{2, "First"}, {3, "B"}, {4, "A"}}));
  EXPECT_EQ(Lists(), (Names{{0, "First"}, {1, "A"}, {2, "B"}, {255, "First"}, {256, "A"}}));
  EXPECT_EQ(ZRTBGetFieldListMark(tables(), 256), '1');
}

TEST_F(ConnectorMerge, KnownSystemsKeepTheirIdsWhenTheConnectorSwapsThem) {
  ASSERT_EQ(Merge({{.id = 2, .name = "A", .lists = {0}}, {.id = 3, .name = "B", .lists = {1}}}), kTableOk);
  const std::string swapped =
      ConnectorText({{.id = 3, .name = "A", .lists = {0}}, {.id = 2, .name = "B", .lists = {1}}});
  ASSERT_EQ(MergeText(Replaced(Replaced(swapped, "Cards", "New A"), "Cards", "New B")), kTableOk);

  EXPECT_EQ(Systems(), (Names{{2, "A"}, {3, "B"}}));
  EXPECT_EQ(Lists(), (Names{{0, "A"}, {1, "B"}}));
  EXPECT_STREQ(SystemOf(tables(), 2).sections.at(0).Name, "New A");
  EXPECT_STREQ(SystemOf(tables(), 3).sections.at(0).Name, "New B");
}

TEST_F(ConnectorMerge, SystemWithACompanionReplacesWhateverHasItsId) {
  ASSERT_EQ(Merge({{.id = 5, .name = "Other", .connector = kBeta}}), kTableOk);
  ASSERT_EQ(Merge({{.id = 5, .name = "Companion", .companion = true}}), kTableOk);
  EXPECT_EQ(Systems(), (Names{{5, "Companion"}}));
}

TEST_F(ConnectorMerge, BringsCharacterMapsButNoFieldMaps) {
  std::string text = Replaced(FullTableText(), "{connector}", "{A1FA0000-0000-4000-8000-0000000000AB}");
  ASSERT_EQ(MergeText(Replaced(text, ",5,6,2\r", ",0,5,2\r")), kTableOk);
  EXPECT_THAT(UsedCharMapIds(tables()), testing::ElementsAre(5));
  EXPECT_THAT(UsedFieldMapIds(tables()), testing::IsEmpty());
}

TEST_F(ConnectorMerge, ListWithoutAFreeNumberFailsTheMerge) {
  ASSERT_EQ(Merge({{.id = 2, .name = "First", .connector = kBeta, .lists = {999}}}), kTableOk);
  EXPECT_EQ(Merge({{.id = 3, .name = "Second", .lists = {999}}}), kTableIdConflict);
}

}  // namespace
}  // namespace zrbond::test
