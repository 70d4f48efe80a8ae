/*
 * Checks how stored field lists and a user map become the field definitions of a system, above all
 * their mapped indexes. The constructor stores two systems in a temporary table file, AddLists
 * gives them field lists, and a test may add a map between these before it builds the definitions.
 * The lists must come first because the map is stored under their indexes.
 */
#include "engine/field_definitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/system_lookup.h"
#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

constexpr int16_t kMain = 2;
constexpr int16_t kOther = 3;
constexpr uint16_t kType = kSectionTypeAddresses;

class FieldDefinitionsTest : public testing::Test {
 protected:
  FieldDefinitionsTest() {
    // Three sections share one type and differ in subtype: 0, 1 and 2.
    tables_.AddSystem(MakeSystem(kMain, {{1, kType}, {2, kType, 1}, {3, kType, 2}}));
    tables_.AddSystem(MakeSystem(kOther, {{1, kType}}));
    static_cast<void>(ZRTBSetMainSystem(tables_.db(), kMain));  // cannot fail on an open handle
  }

  void AddLists() {
    main_list_ = tables_.AddList(MakeFieldList(kMain, 1, kType, {{1, "a"}, {2, "b"}, {3, "c"}}));
    other_list_ = tables_.AddList(MakeFieldList(kOther, 1, kType, {{4, "x"}, {5, "y"}}));
  }

  std::vector<FieldDefinition> Build(int16_t system, int16_t other_system, int32_t subtype = 0) {
    std::vector<FieldDefinition> definitions;
    EXPECT_EQ(BuildFieldDefinitions(tables_.db(), system, other_system, kType, subtype, &definitions), kOk);
    return definitions;
  }

  std::vector<int> MappedIndexes(int16_t system, int16_t other_system) {
    std::vector<int> indexes;
    for (const FieldDefinition& definition : Build(system, other_system)) indexes.push_back(+definition.mapped_index);
    return indexes;
  }

  // With b mapped to x and c to y, the main list a, b, c gives -1, 0, 1 and the other list x, y
  // gives 1, 2. Without a partner system nothing is mapped.
  void ExpectBMappedToXAndCToY() {
    EXPECT_THAT(MappedIndexes(kMain, kOther), ElementsAre(-1, 0, 1));
    EXPECT_THAT(MappedIndexes(kOther, kOther), ElementsAre(1, 2));
    EXPECT_THAT(MappedIndexes(kMain, kNoSystemId), ElementsAre(-1, -1, -1));
  }

  TempFolder folder_;
  // Must stay below folder_, whose path it needs and which has to outlive it.
  TestTables tables_{folder_.Path("tables.ztb")};
  int main_list_ = 0;
  int other_list_ = 0;
};

TEST_F(FieldDefinitionsTest, FollowAMapFromTheMainSystem) {
  AddLists();
  tables_.AddUserMap(main_list_, other_list_, {kUnmapped, 0, 1});
  ExpectBMappedToXAndCToY();
}

TEST_F(FieldDefinitionsTest, FollowAMapThatIsStoredTheOtherWayRound) {
  AddLists();
  // The same pairs seen from the other list: x goes to index 1 and y to 2. Building for the main
  // system has to invert them.
  tables_.AddUserMap(other_list_, main_list_, {1, 2});
  ExpectBMappedToXAndCToY();
}

TEST_F(FieldDefinitionsTest, ComeFromTheSectionsOwnListOrElseTheFirstOfItsType) {
  EXPECT_THAT(Build(kMain, kNoSystemId), testing::IsEmpty());
  AddLists();
  tables_.AddList(MakeFieldList(kMain, 2, kType, {{6, "second"}}));
  EXPECT_EQ(FixedText(Build(kMain, kNoSystemId, 1).front().Label), "second");
  // Subtype 2 has a section but no list of its own, so it falls back on the first list of the
  // type.
  EXPECT_EQ(FixedText(Build(kMain, kNoSystemId, 2).front().Label), "a");

  std::vector<FieldDefinition> definitions;
  EXPECT_EQ(BuildFieldDefinitions(tables_.db(), kMain, kOther, kSectionTypeTodos, 0, &definitions),
            SE_E_CONNECTOR_MISMATCH);
}

}  // namespace
}  // namespace zrbond::test
