/*
 * Fills a section data object from a profile or by its own setters and reads it back through the
 * ISectionData getters. Most values come back converted, so the expected numbers differ from the
 * ones put in. The summary settings are a separate reference-counted object that the section hands
 * out, and the two small helpers read those settings and the names for the tests. Setters are also
 * tried with values they must refuse, and the getters then show what stayed stored.
 */
#include "records/section/section_data.h"

#include <gtest/gtest.h>

#include <tuple>

#include "runtime/profile/profile.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

using Summary = std::tuple<int32_t, uint32_t, int32_t>;

// Asks the section for its settings anew on each call, so a comparison shows what the section
// holds now and not what an earlier pointer saw.
Summary SummaryOf(ISectionData& data) {
  const auto settings = GotOwned(data, &ISectionData::GetSummarySettings);
  uint32_t first = 0;
  int32_t second = 0;
  EXPECT_EQ(settings->GetParameters(&first, &second), kOk);
  return {Got(*settings, &ISyncSummarySettings::GetMaxCount), first, second};
}

// The buffer starts as "?" so that a getter that reports success without writing cannot pass for
// one that gave an empty name. On the way in, size is the room in characters, 32 here.
std::u16string NameOf(ISectionData& data, Result (ISectionData::*getter)(Char*, int32_t*)) {
  Char name[32] = u"?";
  int32_t size = std::size(name);
  EXPECT_EQ((data.*getter)(name, &size), kOk);
  return name;
}

TEST(SectionDataTest, ShowsAProfilesSettings) {
  CZRXProfile profile;
  profile.profile_value = 2;
  profile.section_type = 3;
  profile.section_sub_type = -1;
  profile.sync_type_code = 6;
  profile.enabled = 1;
  profile.option = -2;
  profile.direction = 1;
  profile.extended_direction = 1;
  profile.option_pair_first = 8;
  profile.option_pair_second = 9;
  profile.first_flag_word = 1;
  profile.second_flag_word = 2;
  profile.profile_name.Assign("Adress\u00E9s");
  profile.partner_name.Assign("Phone");
  profile.partner_system_id = 4;
  profile.SetSummarySettings({5, 6, 7});

  CSectionDataImpl data;
  data.FillFromProfile(profile);
  EXPECT_EQ(Got(data, &ISectionData::GetProfileValue), 2);
  EXPECT_EQ(Got(data, &ISectionData::GetSectionId), 3);
  EXPECT_EQ(Got(data, &ISectionData::GetSubSectionId), -1);
  EXPECT_EQ(Got(data, &ISectionData::GetSyncType), 3U);
  EXPECT_EQ(Got(data, &ISectionData::GetEnabled), 1U);
  // The signed option -2 is read as unsigned with the same bits, which gives 0xFFFFFFFE.
  EXPECT_EQ(Got(data, &ISectionData::GetOption), 0xFFFFFFFEU);
  // The direction comes from two profile fields: with direction 1 and extended direction 1 the
  // getter gives 7, not 1.
  EXPECT_EQ(Got(data, &ISectionData::GetDirection), 7);
  EXPECT_EQ(Got(data, &ISectionData::GetFlags), 0b1011U);
  EXPECT_EQ(NameOf(data, &ISectionData::GetProfileName), u"Adress\u00E9s");
  EXPECT_EQ(NameOf(data, &ISectionData::GetSystemName), u"Phone");
  EXPECT_EQ(SummaryOf(data), Summary(5, 6, 7));
  uint32_t first = 0;
  uint32_t second = 0;
  // Either out pointer may be null, so a caller can fetch one half of the pair at a time.
  EXPECT_EQ(data.GetOptionPair(&first, nullptr), kOk);
  EXPECT_EQ(data.GetOptionPair(nullptr, &second), kOk);
  EXPECT_EQ(std::pair(first, second), std::pair(8U, 9U));
}

TEST(SectionDataTest, AnUnpairedSectionHasNoPartnerAndADirectionThatCannotBeSet) {
  CZRXProfile profile;
  profile.partner_name.Assign("Former partner");
  profile.partner_system_id = 0;
  // A stored 4 is shown by the getter although SetDirection refuses 4, so reading a direction and
  // setting it again can fail.
  profile.direction = 4;
  CSectionDataImpl data;
  data.FillFromProfile(profile);
  EXPECT_EQ(NameOf(data, &ISectionData::GetSystemName), u"");

  for (const int16_t direction : {-2, 4, 5, 8}) EXPECT_EQ(data.SetDirection(direction), SE_E_NULL_POINTER);
  EXPECT_EQ(Got(data, &ISectionData::GetDirection), 4);
  for (const int16_t direction : {-1, 0, 1, 2, 3, 6, 7}) {
    EXPECT_EQ(data.SetDirection(direction), kOk);
    EXPECT_EQ(Got(data, &ISectionData::GetDirection), direction);
  }
}

TEST(SectionDataTest, GivesTheSizeOfANameWithoutABuffer) {
  CSectionDataImpl data;
  data.SetSystemName("Phone");
  // "Phone" needs five characters and a terminator. Room for 5 is therefore too small, and size
  // comes back as 6 whether the call succeeds or not.
  for (const auto& [room, result] : {std::pair(5, SE_E_BUFFER_TOO_SMALL), std::pair(6, kOk), std::pair(99, kOk)}) {
    int32_t size = room;
    EXPECT_EQ(data.GetSystemName(nullptr, &size), result);
    EXPECT_EQ(size, 6);
  }
  int32_t negative = -1;
  EXPECT_EQ(data.GetSystemName(nullptr, &negative), SE_E_NULL_POINTER);
}

TEST(SectionDataTest, TheLastSyncTypeNeedsBothSections) {
  constexpr uint32_t kSupports = 0x2000000;
  CSectionDataImpl data;
  uint32_t supported = 9;
  EXPECT_EQ(data.SetSyncType(6), SE_E_BAD_SECTION_INDEX);
  EXPECT_EQ(data.IsSyncTypeSupported(-1, &supported), SE_E_BAD_SECTION_INDEX);
  EXPECT_EQ(data.IsSyncTypeSupported(0, &supported), SE_E_NO_SECTIONS);

  data.SetSystemName("Phone");
  const struct {
    int16_t type;
    uint32_t first;
    uint32_t second;
    // Type 5 is supported when both flag words carry the bit, and one side alone is not enough.
    // Type 4 needs neither.
    uint32_t supported;
  } cases[] = {{4, 0, 0, 1}, {5, kSupports, 2, 0}, {5, 2, kSupports, 0}, {5, kSupports, kSupports, 1}};
  for (const auto& each : cases) {
    data.SetSectionFlags(each.first, each.second);
    EXPECT_EQ(data.IsSyncTypeSupported(each.type, &supported), kOk);
    EXPECT_EQ(supported, each.supported);
  }
}

TEST(SectionDataTest, SummarySettingsAreSharedCheckedAndOutliveIt) {
  Owned<ISectionData> data(new CSectionDataImpl);
  const auto settings = GotOwned(*data, &ISectionData::GetSummarySettings);
  ASSERT_EQ(settings->SetMaxCount(3), kOk);
  ASSERT_EQ(settings->SetParameters(1, 2), kOk);
  EXPECT_EQ(settings->SetMaxCount(-1), SE_E_NULL_POINTER);
  // The first parameter is stored even though the call fails on the second: 7 replaces 1, while 2
  // stays.
  EXPECT_EQ(settings->SetParameters(7, -1), SE_E_NULL_POINTER);
  EXPECT_EQ(settings->GetParameters(nullptr, nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(SummaryOf(*data), Summary(3, 7, 2));

  // The old section lets go of its settings here, but the pointer taken above keeps them alive for
  // the copy below.
  data.reset(new CSectionDataImpl);
  EXPECT_EQ(SummaryOf(*data), Summary(0, 0, 0));
  EXPECT_EQ(data->CopySummarySettings(settings.get()), kOk);
  EXPECT_EQ(SummaryOf(*data), Summary(3, 7, 2));
}

}  // namespace
}  // namespace zrbond::test
