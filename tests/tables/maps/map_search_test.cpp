/*
 * Checks how a field map between two sections is found, and made where none exists: computed from
 * the two lists, composed from each side's base map to a hub, or taken from a direct base map. The
 * fixture fills a new tables file in a temporary folder; the tests search it and compare the
 * answers with the stored configs, maps and last error. List indexes start at 0 and map ids at 1,
 * both in the order of adding, so a change to that order changes the numbers that the tests
 * expect.
 */
#include "tables/maps/map_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/maps/section_pairs.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr uint16_t kNone = 65535;

class MapSearchTest : public testing::Test {
 protected:
  // Systems 2 and 3 with a notes section each, numbered 1 and 5, whose two fields are in opposite order.
  void AddNoteSystems() {
    // The second section of each system, 2 and 6, has type 4 but gets no list here, so a test can
    // add those lists later.
    tables_.AddSystem(MakeSystem(2, {{1, 6}, {2, 4}}));
    tables_.AddSystem(MakeSystem(3, {{5, 6}, {6, 4}}));
    FieldList list = MakeFieldList(2, 1, 6, {{0x5DDE, "Text"}, {0x5E24, "Category"}});
    list.fields[0].map_link = 0;  // left over from some other pairing
    tables_.AddList(list);
    tables_.AddList(MakeFieldList(3, 5, 6, {{0x5E24, "Category"}, {0x5DDE, "Text"}}));
  }

  // Systems 2 and 3, each with a base map to list 9 of the hub.
  void AddHubSystems(const std::vector<FieldSketch>& fields, const std::vector<uint16_t>& a_to_hub,
                     const std::vector<uint16_t>& b_to_hub, int type = kSectionTypeAddresses) {
    const auto section_type = static_cast<uint16_t>(type);
    for (const int id : {1, 2, 3}) tables_.AddSystem(MakeSystem(id, {{1, section_type}}));
    const int hub = tables_.AddList(MakeFieldList(1, 9, type, std::vector<FieldSketch>(10, {0, "Hub"})));
    // The hub's list has index 0, A's 1 and B's 2, and the two base maps take ids 1 and 2. An
    // entry is the hub field for the connector's field at that position, so 0 to 9 are in range.
    tables_.AddBaseMap(tables_.AddList(MakeFieldList(2, 1, type, fields)), hub, a_to_hub);
    tables_.AddBaseMap(tables_.AddList(MakeFieldList(3, 1, type, std::vector<FieldSketch>(b_to_hub.size(), {0, "B"}))),
                       hub, b_to_hub);
    tables_.Reopen();
  }

  // The order matters: tables_ takes its path from folder_, db_ refers into tables_, and
  // destruction runs the other way round.
  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  TableDatabase& db_ = tables_.db();
};

TEST_F(MapSearchTest, FirstSearchMakesBaseAndTemplateMapsAndSkipsPairsWithoutLists) {
  AddNoteSystems();
  // Starts with the opposite value, so that a search that leaves it alone is noticed.
  MapDirection direction = MapDirection::kBToA;
  // Map 1 is the base map and map 2 its template copy, and the search answers with the copy. The
  // text is field 0 in system 2 and field 1 in system 3, hence the entries 1, 0.
  ASSERT_EQ(ZRTBFindFieldMap(db_, 2, 1, 3, 5, &direction), 2);
  EXPECT_EQ(direction, MapDirection::kAToB);

  const MapConfigRecord base{1, 6, MakeMapEnd(2, 1), MakeMapEnd(3, 5), 1, 65535, 0x82};
  const MapConfigRecord copy{2, 6, MakeMapEnd(2, 1), MakeMapEnd(3, 5), 2, 65535, 0x112};
  EXPECT_THAT(BytesOf(tables_.ReadConfig(1)), ElementsAreArray(BytesOf(base)));
  EXPECT_THAT(BytesOf(tables_.ReadConfig(2)), ElementsAreArray(BytesOf(copy)));
  EXPECT_EQ(RecordBytes(tables_.ReadMap(1)), RecordBytes(FieldMap{{0, 1, "Default", 0x10}, {1, 0}}));
  EXPECT_EQ(RecordBytes(tables_.ReadMap(2)), RecordBytes(FieldMap{{0, 1, "Template", 0x20}, {1, 0}}));

  EXPECT_EQ(ZRTBFindFieldMap(db_, 3, 5, 2, 1, &direction), 2);
  EXPECT_EQ(direction, MapDirection::kBToA);
  // Takes both systems first and then both sections, unlike ZRTBFindFieldMap. The second call thus
  // asks for section 1 of system 3 and section 5 of system 2, and finds nothing.
  EXPECT_EQ(ZRTBFindBaseMap(db_, 3, 2, 5, 1), 1);
  EXPECT_EQ(ZRTBFindBaseMap(db_, 3, 2, 1, 5), 0);

  // Once the systems have a map, no more are made.
  tables_.AddList(MakeFieldList(2, 2, 4, {{0x4B00, "Text"}}));
  tables_.AddList(MakeFieldList(3, 6, 4, {{0x4B00, "Text"}}));
  // A missing map is 0 here, whereas ZRTBCreateDefaultMapForLists answers -1.
  EXPECT_EQ(ZRTBFindFieldMap(db_, 2, 2, 3, 6, nullptr), 0);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableNoFieldMap);
  EXPECT_THAT(UsedFieldMapIds(db_), ElementsAre(1, 2));
}

TEST_F(MapSearchTest, FailuresLeaveTheirCauseAsTheLastError) {
  tables_.AddSystem(MakeSystem(4, {{1, 0}}));
  EXPECT_EQ(ZRTBCreateDefaultMapForLists(db_, 0, 4, 1, 4, 1), -1);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableInconsistent);
  AddNoteSystems();
  // System 9 does not exist; system 4 does, but has no section type in common with system 2.
  EXPECT_THAT(ZRTBListFieldMaps(db_, 2, 9), IsEmpty());
  EXPECT_EQ(ZRTBGetLastError(db_), kTableBadId);
  EXPECT_THAT(ZRTBListFieldMaps(db_, 2, 4), IsEmpty());
  EXPECT_EQ(ZRTBGetLastError(db_), kTableNoFieldMap);

  tables_.AddList(MakeFieldList(2, 2, 4, {{0x4A4C, "Due"}}));
  tables_.AddList(MakeFieldList(3, 6, 4, {{0x4A4C, "Due"}}));
  EXPECT_EQ(ZRTBCreateDefaultMapForLists(db_, 4, 2, 2, 3, 6), -1);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableNoFieldMap);
}

TEST_F(MapSearchTest, TemplateCopyIsHandedOutAsStoredAndNotKept) {
  AddNoteSystems();
  MapConfigRecord config{};
  const auto first = ZRTBCreateTemplateMap(db_, 6, 2, 1, 3, 5, &config);
  // Asking from the other end gives the same bytes: the copy keeps the base map's direction, and
  // config.source tells which end that starts from.
  const auto second = ZRTBCreateTemplateMap(db_, 6, 3, 5, 2, 1, &config);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(RecordBytes(*first), RecordBytes(FieldMap{{0, 1, "Template", 0x20}, {1, 0}}));
  EXPECT_EQ(RecordBytes(*second), RecordBytes(*first));
  EXPECT_EQ(config.source, MakeMapEnd(2, 1));
  EXPECT_EQ(+config.flags, 0x112u);
  EXPECT_EQ(+config.map_id, 1);
  EXPECT_THAT(UsedFieldMapIds(db_), ElementsAre(1));
}

TEST_F(MapSearchTest, SectionWithoutAListGetsAMarkedCopyOfTheLastOfItsType) {
  AddNoteSystems();
  FieldList last = MakeFieldList(3, 7, 6, {{0x5DDE, "Text"}});
  SetFixedText(last.head.NAME, std::string(60, 'n'));
  tables_.AddList(last);

  // Lists 1 and 2 are both of type 6 in system 3; the last one, list 2, is copied to list 3. The
  // second search finds that copy instead of making another, and type 0 has nothing to copy.
  ASSERT_EQ(ZRTBFindOrCopyFieldList(db_, 6, 3, 8), 3);
  const FieldList copy = tables_.ReadList(3);
  EXPECT_EQ(FixedText(copy.head.NAME), std::string(60, 'n') + " <C");
  EXPECT_EQ(+copy.head.SECID, 8);
  EXPECT_EQ(ZRTBGetFieldListMark(db_, 3), '1');
  EXPECT_EQ(ZRTBFindOrCopyFieldList(db_, 6, 3, 8), 3);
  EXPECT_EQ(ZRTBFindOrCopyFieldList(db_, 0, 3, 8), -1);
}

TEST_F(MapSearchTest, GeneralSectionStandsInForSubTypesThatItsSystemLacks) {
  tables_.AddSystem(MakeSystem(2, {{1, 0, 0}, {2, 0, 3}, {3, 0, 2, 0}, {4, 4, 7}, {5, 6}}));
  tables_.AddSystem(MakeSystem(3, {{11, 0, 2}, {12, 0, 0}, {13, 0, 3}, {14, 4, 0}, {15, 4, 0}, {16, 6, 0, 0}}));
  // Section 11 has sub-type 2, which system 2 offers only in section 3; that one has a fourth
  // value of 0 and, like 16, is in no pair, so the general section 1 stands in. Sub-type 7 of
  // section 4 is missing in system 3, where the later of the general sections 14 and 15 is taken.
  EXPECT_THAT(ZRTBListSectionPairs(db_, 2, 3),
              ElementsAre(SectionPair{0, 1, 12}, SectionPair{0, 1, 11}, SectionPair{0, 2, 13}, SectionPair{4, 4, 15}));
}

class HubMapOfEachTypeTest : public MapSearchTest, public testing::WithParamInterface<int> {};

TEST_P(HubMapOfEachTypeTest, ComposesThroughTheHubOnce) {
  // A's field 0 goes to hub field 4, which B's fields 1 and 2 share, and the first of them wins.
  // Field 1 meets B's field 0 at hub field 7. Hub field 2 has no field of B, and 50 lies beyond
  // the hub's ten fields, so it links nothing although both sides name it.
  AddHubSystems(std::vector<FieldSketch>(5, {0, "A"}), {4, 7, kNone, 2, 50}, {7, 4, 4, kNone, 50}, GetParam());
  const int id = ZRTBCreateDefaultMapForLists(db_, GetParam(), 2, 1, 3, 1);
  ASSERT_EQ(id, 3);
  EXPECT_EQ(RecordBytes(tables_.ReadMap(id)),
            RecordBytes(FieldMap{{1, 2, "Default", 0x10}, {1, 0, kNone, kNone, kNone}}));
  EXPECT_EQ(tables_.ReadConfig(id).target, MakeMapEnd(3, 1));
  EXPECT_EQ(ZRTBCreateDefaultMapForLists(db_, GetParam(), 3, 1, 2, 1), id);

  // Sections without a map to the hub borrow one of their type.
  const int borrowed = ZRTBCreateDefaultMapForLists(db_, GetParam(), 2, 6, 3, 7);
  EXPECT_EQ(tables_.ReadConfig(borrowed).source, MakeMapEnd(2, 6));
  EXPECT_EQ(ZRTBCreateDefaultMapForLists(db_, 5, 2, 8, 3, 8), -1);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableNoFieldMap);
}

// Type 5 must stay out of these values, because the test's last call needs a type that no section
// has.
INSTANTIATE_TEST_SUITE_P(SectionTypes, HubMapOfEachTypeTest, testing::Values(0, 1, 2, 3, 4, 6, 7, 9, 16384));

TEST_F(MapSearchTest, CombinedGroupKeepsItsHeadUnlessOnlySomeSubItemsAreMapped) {
  std::vector<FieldSketch> fields;
  for (int group = 0; group < 3; ++group) {
    fields.insert(fields.end(), {{0, "Head", 1, 'A', kFieldCombined}, {0, "One", 2}, {0, "Two", 3}});
  }
  // The first group is mapped whole and keeps just its head, 0. The second lacks one sub-item, so
  // the head goes and sub-item 4 stays. The third has no mapped sub-item and keeps its head, 6.
  AddHubSystems(fields, {0, 1, 2, 3, 4, kNone, 6, kNone, kNone}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  const int id = ZRTBFindFieldMap(db_, 2, 1, 3, 1, nullptr);
  EXPECT_EQ(RecordBytes(tables_.ReadMap(id)),
            RecordBytes(FieldMap{{1, 2, "Template", 0x20}, {0, kNone, kNone, kNone, 4, kNone, 6, kNone, kNone}}));
}

TEST_F(MapSearchTest, DirectBaseMapWinsOverTheHub) {
  AddHubSystems({{0, "A"}, {0, "A"}}, {0, 1}, {0, 1});
  // Crosses the two fields, whereas the way through the hub would give 0, 1; the entries therefore
  // tell which way was taken.
  tables_.AddBaseMap(2, 1, {1, 0});
  const std::vector<MapConfigRecord> maps = ZRTBListFieldMaps(db_, 2, 3);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].source, MakeMapEnd(3, 1));
  EXPECT_THAT(tables_.ReadMap(maps[0].map_id).entries, ElementsAre(1, 0));
  EXPECT_GT(ZRTBFindFieldMap(db_, 2, 1, 1, 9, nullptr), 0);
}

TEST_F(MapSearchTest, ComposingRefusesMapsThatDoNotFitTheirLists) {
  AddHubSystems({{0, "A"}, {0, "A"}}, {0, 1}, {0, 1});
  FieldMap map = tables_.ReadMap(1);
  EXPECT_EQ(ZRTBComposeHubMaps(db_, &map, FieldMap{{.source_list = 40}}), kTableBadId);
  // A's list has two fields, so a map with one entry no longer fits it.
  map.entries.pop_back();
  EXPECT_EQ(ZRTBComposeHubMaps(db_, &map, tables_.ReadMap(2)), kTableBadHeader);
}

}  // namespace
}  // namespace zrbond::test
