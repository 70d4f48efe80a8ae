#include "valuemaps/fixed_list_values_manager.h"

#include <gtest/gtest.h>

#include "platform/compound_file.h"
#include "support/temp_folder.h"
#include "zrbond/owned.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

using Texts = std::vector<std::string>;

constexpr uint32_t kSection = 4;
constexpr uint16_t kSystem = 65535;
constexpr char kStreamName[] = "-1_4";

class ValuesManagerTest : public testing::Test {
 protected:
  CFixedListValuesManager Open() const { return {kSection, kSystem, folder_.path() + "/"}; }

  // "Priority" and "Rank" correspond; under key 2 the partner has three texts, the empty one among them.
  static void Pair(CFixedListValuesManager& manager) {
    CFieldValueListImpl priorities;
    EXPECT_EQ(priorities.Add(1, u"low"), kOk);
    EXPECT_EQ(priorities.Add(2, u"höher"), kOk);
    CFieldValueListImpl ranks;
    for (const auto& [id, text] : {std::pair{1, u"C"}, {2, u"B"}, {2, u"A"}, {2, u""}})
      EXPECT_EQ(ranks.Add(id, text), kOk);
    manager.BuildValueCorrespondence("Priority", "Rank", priorities, ranks);
  }

  static Texts Counterparts(const CFixedListValuesManager& manager, const char* value) {
    Owned<IFieldValueList> list;
    EXPECT_EQ(manager.BuildValueList("Priority", value, Out(list)), kOk);
    Texts texts;
    if (!list) return texts;
    for (const auto& found : static_cast<CFieldValueListImpl&>(*list).values()) {
      texts.emplace_back(found.text.begin(), found.text.end());
    }
    return texts;
  }

  // Changes the file behind the manager's back.
  template <typename Change>
  void WithFile(Change change) {
    platform::CompoundFile file;
    ASSERT_EQ(file.OpenOrCreate(folder_.Path("ValuesMap.cfg")), kOk);
    change(file.root());
    ASSERT_EQ(file.Close(), kOk);
  }

  test::TempFolder folder_;
};

TEST_F(ValuesManagerTest, TranslatorFindsCounterpartsByKey) {
  CFixedListValuesManager manager = Open();
  const char* key = nullptr;
  const char* text = nullptr;
  EXPECT_EQ(manager.IsValueMapped("Priority", "höher", &key), SE_E_NOT_FOUND);
  Pair(manager);

  ASSERT_EQ(manager.IsValueMapped("Priority", "höher", &key), kOk);
  EXPECT_STREQ(key, "2");
  EXPECT_EQ(manager.MatchValue("Rank", key, &text), kOk);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(manager.GetMappedValue("Rank", key, &text), kOk);
  EXPECT_STREQ(text, "A");
  uint32_t count = 0;
  EXPECT_EQ(manager.GetValueNumber("Rank", key, &count), kOk);
  EXPECT_EQ(count, 3U);
  EXPECT_EQ(manager.GetMappedValue("Rank", "3", &text), SE_E_NOT_FOUND);

  EXPECT_EQ(Counterparts(manager, "low"), Texts{"C"});
  EXPECT_EQ(Counterparts(manager, "2"), (Texts{"", "A", "B"}));
  EXPECT_EQ(Counterparts(manager, "unknown"), Texts{});

  EXPECT_EQ(manager.RemoveField("Rank"), SE_E_NOT_FOUND);
  EXPECT_EQ(manager.HasField("Rank"), 1);
  EXPECT_EQ(manager.RemoveField("Priority"), kOk);
  EXPECT_EQ(manager.HasField("Rank"), 0);
}

TEST_F(ValuesManagerTest, AFieldIsCompleteWhenEveryValueHasACounterpart) {
  CFixedListValuesManager manager = Open();
  FieldRecord priority{};
  SetFixedText(priority.Label, "Priority");
  uint32_t complete = 7;
  EXPECT_EQ(manager.CheckFieldValues(priority, &complete), SE_E_NOT_FOUND);
  EXPECT_EQ(complete, 7u);

  Pair(manager);
  ASSERT_EQ(manager.CheckFieldValues(priority, &complete), kOk);
  EXPECT_EQ(complete, 1u);

  CFixedListValuesManager partly = Open();
  CFieldValueListImpl priorities;
  EXPECT_EQ(priorities.Add(1, u"low"), kOk);
  partly.BuildValueCorrespondence("Priority", "Rank", priorities, CFieldValueListImpl{});  // the partner has none
  ASSERT_EQ(partly.CheckFieldValues(priority, &complete), kOk);
  EXPECT_EQ(complete, 0u);
}

TEST_F(ValuesManagerTest, WalkEndsWithItsSetOrWhenTheMapsChange) {
  CFixedListValuesManager manager = Open();
  Pair(manager);
  const auto next = [&](uint32_t restart) {
    const char* text = "end";
    EXPECT_EQ(manager.GetNextMappedValue("Rank", "2", restart, &text), kOk);
    return std::string(text);
  };
  EXPECT_EQ((Texts{next(0), next(1), next(0), next(0), next(0)}), (Texts{"end", "", "A", "B", "end"}));

  next(1);
  EXPECT_EQ(manager.SetValueMatch("Priority", "low", "A"), kOk);
  EXPECT_EQ(next(0), "end");
}

TEST_F(ValuesManagerTest, SavedMapsComeBackAlsoFromTheOlderStreamName) {
  CFixedListValuesManager first = Open();
  Pair(first);
  ASSERT_EQ(first.Save(), kOk);
  EXPECT_EQ(Counterparts(Open(), "low"), Texts{"C"});

  WithFile([](const platform::Storage& root) { ASSERT_EQ(root.Rename(kStreamName, "4"), kOk); });
  EXPECT_EQ(Counterparts(Open(), "low"), Texts{"C"});
}

TEST_F(ValuesManagerTest, MapsThatCouldNotBeOpenedAreNotReplaced) {
  CFixedListValuesManager first = Open();
  Pair(first);
  ASSERT_EQ(first.Save(), kOk);

  platform::CompoundFile in_use;
  ASSERT_EQ(in_use.Open(folder_.Path("ValuesMap.cfg"), platform::StorageAccess::kRead), kOk);
  const CFixedListValuesManager locked_out = Open();
  ASSERT_EQ(in_use.Close(), kOk);

  EXPECT_EQ(locked_out.Save(), platform::kStorageShareViolation);
  EXPECT_EQ(Counterparts(Open(), "low"), Texts{"C"});
}

TEST_F(ValuesManagerTest, DamagedStreamLoadsAsEmptyMapsAndAFailure) {
  WithFile([](const platform::Storage& root) { ASSERT_EQ(root.WriteStream(kStreamName, "\7\0\0\0", 4), kOk); });
  CFixedListValuesManager manager = Open();
  Pair(manager);
  EXPECT_EQ(manager.Load(folder_.path() + "/"), E_FAIL);
  EXPECT_EQ(manager.HasField("Priority"), 0);
}

}  // namespace
}  // namespace zrbond
