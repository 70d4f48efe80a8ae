/*
 * Builds conflicts between a record of connector A and one of connector B, then lets a host settle
 * them. The translator side sets the connectors and their fields, prepares a conflict of some
 * kind, fills both records and names the fields in conflict. The host side picks a resolution or a
 * source for each field, and the translator reads the choices back. Choices start with side B as
 * their source, which many expected values rest on. Preparing again starts a new conflict on the
 * same object, so several tests run through their cases without making a new one.
 */
#include "results/callbacks/conflict_resolution_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Codes = std::vector<uint32_t>;

constexpr Guid kA{1};
constexpr Guid kB{2};
// Never given to the data as a connector. It shows which calls refuse an unknown GUID and which
// ones take it for A.
constexpr Guid kStranger{3};

// Works through the interfaces alone, as the translator engine and a host do. Unless a test describes others, the
// connectors have two mapped fields under different names and in different order.
class ConflictTest : public testing::Test {
 protected:
  ConflictTest() {
    // The GUIDs come first because the descriptions are assigned to a side by GUID. A mapped index
    // is a position in the other connector's list: A's Subject has 1, which is B's Title, and B's
    // Title has 0, which points back.
    EXPECT_EQ(translator_.SetConnectorGuids(&kA, &kB), kOk);
    Describe(kA, {{.label = "Subj", .name = "Subject", .mapped_index = 1},
                  {.label = "Loc", .name = "Location", .mapped_index = 0},
                  {.label = "Gone", .name = "Unmapped", .mapped_index = 0x4000},
                  {"_recTLM", "_recTLM"}});
    Describe(kB, {{.label = "Pl", .name = "Place", .mapped_index = 1},
                  {.label = "Ti", .name = "Title", .mapped_index = 0},
                  {"_recTLM", "_recTLM"}});
  }

  void Describe(const Guid& connector, const std::vector<SampleField>& fields) {
    const auto legacy = DefinitionsOf<LegacyFieldDefinition>(fields);
    EXPECT_EQ(translator_.SetFieldDescriptors(&connector, legacy.data(), legacy.size()), kOk);
  }

  void Prepare(int32_t kind) {
    EXPECT_EQ(translator_.Prepare(kind), kOk);
    // A's record is the second one and B's the first. The members are fetched again after each
    // Prepare so that they belong to the conflict at hand.
    a_ = GotOwned(translator_, &IPrivConfilctResolutionData::GetSecondRecord);
    b_ = GotOwned(translator_, &IPrivConfilctResolutionData::GetFirstRecord);
  }

  // Texts go in by position, so their order is that of the connector's own descriptions: for B the
  // place comes before the title. Fields beyond the list stay empty.
  static void Fill(IPrivRecord& record, const std::vector<const Char*>& texts) {
    for (size_t index = 0; index < texts.size(); ++index) EXPECT_EQ(FieldAt(record, index)->SetText(texts[index]), kOk);
  }

  static void GiveRecurrence(IPrivRecord& record, const Char* marker) {
    EXPECT_EQ(GotOwned(record, &IPrivRecord::GetRepeatField)->SetText(marker), kOk);
  }

  void PrepareTwoConflictingFields() {
    Prepare(kConflictBothChanged);
    Fill(*a_, {u"lunch", u"here"});
    Fill(*b_, {u"there", u"dinner"});
    // Labels and names match whatever their case. The second call finds the field by its name
    // because no field has the label "Any", and the choice keeps the label as it was passed.
    EXPECT_EQ(translator_.ChooseField("subj", nullptr), kOk);
    EXPECT_EQ(translator_.ChooseField("Any", "LOCATION"), kOk);
  }

  // Each as "label source text".
  std::vector<std::string> Choices() {
    std::vector<std::string> choices;
    for (int32_t index = 0; index < Got(translator_, &IPrivConfilctResolutionData::GetChoiceCount); ++index) {
      const char* label = "";
      Owned<IPrivRecordField> field;
      uint32_t from_a = 0;
      EXPECT_EQ(translator_.GetChoice(index, &label, Out(field), &from_a), kOk);
      // A choice may have no field at all, when its source side has nothing to give. That is told
      // apart from a field without text.
      const std::u16string text = field ? FieldText(*field).value_or(u"(no text)") : u"(no field)";
      choices.push_back(std::string(label) + (from_a ? " A " : " B ") + platform::Utf16ToUtf8(text));
    }
    return choices;
  }

  Codes AllowedResolutions() {
    Codes codes(kMaxConflictResolutions);
    int32_t count = kMaxConflictResolutions;
    EXPECT_EQ(host_.GetAllowedResolutions(codes.data(), &count), kOk);
    // On return, count is the number of codes written, so the unused rest is cut off.
    codes.resize(count);
    return codes;
  }

  Codes ResolutionAndValue() {
    Codes both(2);
    EXPECT_EQ(translator_.GetResolution(&both[0], &both[1]), kOk);
    return both;
  }

  CConflictResolutionDataImpl data_;
  IPrivConfilctResolutionData& translator_ = data_;
  IConflictResolutionData& host_ = data_;
  Owned<IPrivRecord> a_;
  Owned<IPrivRecord> b_;
};

TEST_F(ConflictTest, EachKindTakesExactlyItsResolutions) {
  // A's _recTLM is "noon" in all cases. For kinds 0 and 2, resolution 4 is offered when B's value
  // is there and differs, and "NOON" counts as different. Kind 1 offers 2 instead of 1 and never
  // 4. The unknown kind 7 still reports three codes, all 0. Kinds 0 and 1 are the ones with a base
  // record.
  const struct {
    int32_t kind;
    const Char* time_of_b;
    Codes allowed;
    Result base_record;
  } cases[] = {
      {0, u"noon", {0, 3, 1}, kOk},
      {0, u"", {0, 3, 1}, kOk},
      {0, u"NOON", {0, 3, 1, 4}, kOk},
      {1, u"dusk", {0, 3, 2}, kOk},
      {2, u"dusk", {0, 3, 1, 4}, SE_E_NULL_POINTER},
      {2, u"noon", {0, 3, 1}, SE_E_NULL_POINTER},
      {7, u"dusk", {0, 0, 0}, SE_E_NULL_POINTER},
  };
  for (const auto& [kind, time_of_b, allowed, base_record] : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << platform::Utf16ToUtf8(time_of_b));
    Prepare(kind);
    ASSERT_EQ(a_->SetNamedFieldValue("_recTLM", u"noon", 0), kOk);
    ASSERT_EQ(b_->SetNamedFieldValue("_recTLM", time_of_b, 0), kOk);
    EXPECT_EQ(Got(host_, &IConflictResolutionData::GetConflictKind), static_cast<uint32_t>(kind));
    Owned<IRecord> base;
    EXPECT_EQ(host_.GetBaseRecord(Out(base)), base_record);
    EXPECT_EQ(base != nullptr, base_record == kOk);

    // Holds the last accepted resolution with its value, since a refused code must change neither.
    // For kind 0 with equal times, 0, 1 and 3 are accepted and 2, 4 and 5 refused, so the pair
    // ends as 3 and 103. Starting from zeros in each case also shows that Prepare clears the
    // former resolution.
    Codes expected{0, 0};
    for (uint32_t code = 0; code <= 5; ++code) {
      EXPECT_EQ(ResolutionAndValue(), expected);
      const bool is_allowed = std::count(allowed.begin(), allowed.end(), code) > 0;
      EXPECT_EQ(host_.SetResolution(code, nullptr, 100 + code), is_allowed ? kOk : SE_E_INDEX_OUT_OF_RANGE) << code;
      if (is_allowed) expected = {code, 100 + code};
    }
    EXPECT_EQ(ResolutionAndValue(), expected);
    EXPECT_EQ(AllowedResolutions(), allowed);
  }
}

TEST_F(ConflictTest, ReportsHowManyResolutionsThereAre) {
  Prepare(kConflictBothAdded);
  uint32_t codes[2];
  // With room for two codes the call fails, but count then says 3, so the caller can ask again
  // with enough room.
  int32_t count = 2;
  EXPECT_EQ(host_.GetAllowedResolutions(codes, &count), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 3);
}

TEST_F(ConflictTest, TheHostReadsBothRecordsAndEachFieldsCounterpart) {
  PrepareTwoConflictingFields();
  Owned<IRecord> record;
  ASSERT_EQ(host_.GetRecord(&kB, Out(record)), kOk);
  EXPECT_EQ(FieldName(*FieldAt(*record, 0)), u"Place");
  // Naming a field as a choice marks it on both records. A's unmapped field below stays unmarked.
  EXPECT_EQ(Got(*FieldAt(*record, 0), &IRecordField::GetState), kFieldStateConflict);
  ASSERT_EQ(host_.GetRecord(&kA, Out(record)), kOk);
  EXPECT_EQ(Got(*FieldAt(*record, 1), &IRecordField::GetState), kFieldStateConflict);
  EXPECT_EQ(Got(*FieldAt(*record, 2), &IRecordField::GetState), kFieldStateNone);
  EXPECT_EQ(host_.GetRecord(&kStranger, Out(record)), SE_E_NULL_POINTER);

  Owned<IRecordField> field;
  // GetField takes a field's name on the given side and returns its counterpart on the other. A
  // field without a counterpart is not found, and neither is a name that belongs to the other
  // side.
  EXPECT_EQ(host_.GetField(&kA, u"Unmapped", Out(field)), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.GetField(&kA, u"Title", Out(field)), SE_E_NOT_FOUND);
  ASSERT_EQ(host_.GetField(&kStranger, u"subject", Out(field)), kOk);  // counts as A
  EXPECT_EQ(FieldText(*field), u"dinner");
  ASSERT_EQ(host_.GetField(&kB, u"Place", Out(field)), kOk);

  // With the record and the conflict gone, the field that the host still holds must stay readable.
  a_.reset();
  ASSERT_EQ(translator_.Reset(), kOk);
  EXPECT_EQ(FieldText(*field), u"here");
}

TEST_F(ConflictTest, TheHostPicksASourceForEachField) {
  PrepareTwoConflictingFields();
  EXPECT_THAT(Choices(), ElementsAre("subj B dinner", "Any B there"));
  EXPECT_EQ(translator_.NoChoiceFromSideA(), 1);

  ASSERT_EQ(host_.SetFieldSource(u"Subject", &kA), kOk);
  ASSERT_EQ(host_.SetFieldSource(u"Location", &kA), kOk);
  // Naming B's field moves the first choice back from A to B. B's names may differ in case, unlike
  // A's.
  ASSERT_EQ(host_.SetFieldSource(u"title", &kB), kOk);
  EXPECT_EQ(host_.SetFieldSource(u"subject", &kA), SE_E_NOT_FOUND);  // A's names must be exact
  EXPECT_EQ(host_.SetFieldSource(u"Location", &kB), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.SetFieldSource(u"Unmapped", &kA), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.SetFieldSource(u"Subject", &kStranger), SE_E_NOT_FOUND);
  // Without a connector, the resolution leaves the sources picked above as they are.
  ASSERT_EQ(host_.SetResolution(kResolutionByField, nullptr, 0), kOk);

  EXPECT_THAT(Choices(), ElementsAre("subj B dinner", "Any A here"));
  EXPECT_EQ(translator_.NoChoiceFromSideA(), 0);
  EXPECT_EQ(translator_.NoChoiceFromSideB(), 0);
}

TEST_F(ConflictTest, TheHostTakesEveryFieldFromOneSide) {
  PrepareTwoConflictingFields();
  // An unknown connector makes the whole call fail, so neither the resolution nor the value 9 is
  // stored.
  EXPECT_EQ(host_.SetResolution(kResolutionByField, &kStranger, 9), SE_E_NOT_FOUND);
  EXPECT_EQ(ResolutionAndValue(), (Codes{0, 0}));
  // The connector matters for the by-field resolution only: keeping both records accepts A here
  // and moves no choice.
  ASSERT_EQ(host_.SetResolution(kResolutionKeepBoth, &kA, 0), kOk);
  EXPECT_EQ(translator_.NoChoiceFromSideA(), 1);

  ASSERT_EQ(host_.SetResolution(kResolutionByField, &kA, 0), kOk);
  EXPECT_THAT(Choices(), ElementsAre("subj A lunch", "Any A here"));
  EXPECT_EQ(translator_.NoChoiceFromSideB(), 1);
  ASSERT_EQ(host_.SetResolution(kResolutionByField, &kB, 0), kOk);
  EXPECT_THAT(Choices(), ElementsAre("subj B dinner", "Any B there"));
}

// When one side deleted the record there is no field to take from it, so picking a source fails
// even though the choice itself was accepted.
TEST_F(ConflictTest, ADeletionIsNotSettledByField) {
  Prepare(kConflictChangedAndDeleted);
  ASSERT_EQ(translator_.ChooseField("Subj", nullptr), kOk);
  EXPECT_EQ(host_.SetFieldSource(u"Subject", &kA), SE_E_NOT_FOUND);
}

// Both labels stand for the one recurrence field, which the host knows as "Repeat". Each of them
// adds a choice, and both choices are reported under the label "_repBasic". One call must move
// both, or a pattern from one side could meet exceptions from the other.
TEST_F(ConflictTest, PatternAndExceptionsChangeSidesTogether) {
  Prepare(kConflictBothChanged);
  GiveRecurrence(*a_, u"daily");
  GiveRecurrence(*b_, u"weekly");
  ASSERT_EQ(translator_.ChooseField("_REPBASIC", nullptr), kOk);
  ASSERT_EQ(translator_.ChooseField("_repExcl", nullptr), kOk);

  ASSERT_EQ(host_.SetFieldSource(u"Repeat", &kA), kOk);
  EXPECT_THAT(Choices(), ElementsAre("_repBasic A daily", "_repBasic A daily"));
  ASSERT_EQ(host_.SetFieldSource(u"Repeat", &kB), kOk);
  EXPECT_THAT(Choices(), ElementsAre("_repBasic B weekly", "_repBasic B weekly"));
}

TEST_F(ConflictTest, ARecurrenceOfOneSideOnlyStaysWithThatSide) {
  for (const bool a_repeats : {true, false}) {
    Prepare(kConflictBothChanged);
    GiveRecurrence(a_repeats ? *a_ : *b_, u"daily");
    ASSERT_EQ(translator_.ChooseField("_repBasic", nullptr), kOk);

    ASSERT_EQ(host_.SetResolution(kResolutionByField, &kA, 0), kOk);
    // Taking the side without a recurrence is allowed. The choice then has no field, which tells
    // the translator that there is nothing to copy.
    EXPECT_THAT(Choices(), ElementsAre(a_repeats ? "_repBasic A daily" : "_repBasic A (no field)"));
    ASSERT_EQ(host_.SetResolution(kResolutionByField, &kB, 0), kOk);
    EXPECT_THAT(Choices(), ElementsAre(a_repeats ? "_repBasic B (no field)" : "_repBasic B daily"));
  }
}

TEST_F(ConflictTest, AFieldWithoutAPartnerAddsNoChoice) {
  Prepare(kConflictBothChanged);
  // Three ways to lack a partner: no such label, a mapped index far beyond B's fields, and a field
  // that was given no mapping.
  for (const char* label : {"Unknown", "Gone", "_recTLM"}) {
    EXPECT_EQ(translator_.ChooseField(label, nullptr), SE_E_OUT_OF_MEMORY) << label;
  }
  EXPECT_THAT(Choices(), IsEmpty());

  const char* label = nullptr;
  Owned<IPrivRecordField> field;
  uint32_t from_a = 0;
  EXPECT_EQ(translator_.GetChoice(0, &label, Out(field), &from_a), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(ConflictTest, AnUnmappedGroupIsChosenItemByItem) {
  // The head has no mapping, so the items with its label are tried one by one. Street leads to B's
  // second field and City to its first. The item named like its head has no mapping and is passed
  // over, and "Other" has another label, so it is not part of the group.
  Describe(kA, {{.label = "Addr", .name = "Address", .attribs = kFieldFlagGroupHead},
                {.label = "Addr", .name = "Street", .item_no = 2, .mapped_index = 1},
                {.label = "Addr", .name = "Address", .item_no = 3},  // named like its head
                {.label = "Addr", .name = "City", .item_no = 4, .mapped_index = 0},
                {.label = "Other", .name = "Other", .mapped_index = 2}});
  Prepare(kConflictBothChanged);
  Fill(*b_, {u"city", u"street"});
  // The result is still the error for the unmapped head, although two choices were added. It alone
  // does not say that nothing was chosen.
  EXPECT_EQ(translator_.ChooseField("Addr", nullptr), SE_E_OUT_OF_MEMORY);
  EXPECT_THAT(Choices(), ElementsAre("Addr B street", "Addr B city"));
}

TEST_F(ConflictTest, ALabelStaysInPlaceWhileChoicesAreAdded) {
  PrepareTwoConflictingFields();
  const char* label = nullptr;
  Owned<IPrivRecordField> field;
  uint32_t from_a = 0;
  ASSERT_EQ(translator_.GetChoice(0, &label, Out(field), &from_a), kOk);
  // The translator may keep the label pointer, so adding choices must not move the ones already
  // there. A hundred more are enough to make a plain growing array reallocate.
  for (int count = 0; count < 100; ++count) ASSERT_EQ(translator_.ChooseField("Loc", nullptr), kOk);
  EXPECT_STREQ(label, "subj");
}

TEST_F(ConflictTest, WithoutRecordsNothingIsFound) {
  // Set before the conflict is prepared, and still 3 after Reset, which drops the records and
  // choices.
  ASSERT_EQ(translator_.SetUserChoice(3), kOk);
  PrepareTwoConflictingFields();
  ASSERT_EQ(translator_.Reset(), kOk);

  Owned<IRecord> record;
  // Success does not promise a record: after Reset the call returns kOk with a null pointer, so a
  // host has to check it.
  EXPECT_EQ(host_.GetRecord(&kA, Out(record)), kOk);
  EXPECT_EQ(record, nullptr);
  Owned<IRecordField> field;
  EXPECT_EQ(host_.GetField(&kA, u"Subject", Out(field)), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.SetFieldSource(u"Title", &kB), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.ValidateResolution(), kOk);
  EXPECT_EQ(translator_.ChooseField("Subj", nullptr), SE_E_OUT_OF_MEMORY);
  EXPECT_THAT(Choices(), IsEmpty());
  EXPECT_EQ(Got(host_, &IConflictResolutionData::GetUserChoice), 3U);
}

TEST_F(ConflictTest, EachFieldListRestoresItsOwnConnectorsCutNames) {
  const std::string name(40, 'n');
  const Bytes list = FieldListBytesOf({{"Long", name}});
  // Side 1 is A and side 0 is B. Only A has a list at first, so its name is restored to 40
  // characters while B's stays cut at 30.
  ASSERT_EQ(translator_.SetSideData(1, list.data(), list.size()), kOk);
  Describe(kA, {{"Long", name}});
  Describe(kB, {{"Long", name}});
  Prepare(kConflictBothAdded);
  EXPECT_EQ(FieldName(*FieldAt(*a_, 0)).size(), 40U);
  EXPECT_EQ(FieldName(*FieldAt(*b_, 0)).size(), 30U);

  ASSERT_EQ(translator_.SetSideData(0, list.data(), list.size()), kOk);
  // The short data is accepted but cannot be read as a list. It still replaces A's former one, so
  // A's name is cut again after the next Prepare. Names are restored there, so the fields need no
  // new description.
  ASSERT_EQ(translator_.SetSideData(1, list.data(), 10), kOk);  // not even a head
  Prepare(kConflictBothAdded);
  EXPECT_EQ(FieldName(*FieldAt(*a_, 0)).size(), 30U);
  EXPECT_EQ(FieldName(*FieldAt(*b_, 0)).size(), 40U);
}

// Both connectors have a start date, a start time, an end date and an end time, with these map codes.
class MergedPeriodTest : public ConflictTest {
 protected:
  static constexpr int32_t kAppointment[] = {17020, 17030, 17040, 17050};
  static constexpr int32_t kToDo[] = {19000, 19010, 19020, 19030};

  // Both sides get the same four fields in the same order, so each maps to its own position. The
  // start date's link can be changed to leave that one field unmapped.
  void PreparePeriods(const int32_t (&codes)[4], int16_t start_date_link = 0) {
    const std::vector<SampleField> fields = {{"SD", "Start Date", 1, 'D', codes[0], 0, start_date_link},
                                             {"ST", "Start Time", 1, 'T', codes[1], 0, 1},
                                             {"ED", "End Date", 1, 'D', codes[2], 0, 2},
                                             {"ET", "End Time", 1, 'T', codes[3], 0, 3}};
    Describe(kA, fields);
    Describe(kB, fields);
    Prepare(kConflictBothChanged);
  }
};

TEST_F(MergedPeriodTest, ARecordMustNotEndBeforeItStarts) {
  // The texts are start date, start time, end date and end time. Seconds count: a start at 100001
  // is after an end at 1000, while 100000 is equal to it and allowed. Without a start date the
  // times alone are compared, so 1000 to 0900 fails. Without an end time, or with an end date that
  // cannot be read, nothing is refused.
  const struct {
    std::vector<const Char*> texts;
    Result result;
  } cases[] = {
      {{u"20240316", u"0900", u"20240315", u"1000"}, SE_E_CODE_15332},
      {{u"20240315", u"1000", u"20240316", u"0900"}, kOk},
      {{u"20240315", u"100001", u"20240315", u"1000"}, SE_E_CODE_15332},
      {{u"20240315", u"100000", u"20240315", u"1000"}, kOk},
      {{u"20240315", u"1000", u"20240315", u""}, kOk},
      {{u"", u"1000", u"20240315", u"0900"}, SE_E_CODE_15332},
      {{u"", u"0900", u"", u"1000"}, kOk},
      {{u"20240316", u"0900", u"not a date at all", u"1000"}, kOk},
  };
  for (const auto* codes : {&kAppointment, &kToDo}) {
    for (size_t index = 0; index < std::size(cases); ++index) {
      PreparePeriods(*codes);
      // No field is chosen as conflicting, so the check goes by A's texts; B's record stays empty.
      Fill(*a_, cases[index].texts);
      EXPECT_EQ(host_.ValidateResolution(), cases[index].result) << "case " << index;
    }
  }
}

TEST_F(MergedPeriodTest, FollowsTheChosenSources) {
  PreparePeriods(kAppointment);
  Fill(*a_, {u"20240320", u"", u"20240321"});
  Fill(*b_, {u"20240310", u"", u"20240311"});
  // Both choices begin with B, which gives the 10th to the 11th. Moving the start alone to A gives
  // the 20th to the 11th, which is refused, and moving the end as well gives the 20th to the 21st.
  // A host that changes sides field by field therefore passes through a state that does not
  // validate.
  ASSERT_EQ(translator_.ChooseField("SD", nullptr), kOk);
  ASSERT_EQ(translator_.ChooseField("ED", nullptr), kOk);
  EXPECT_EQ(host_.ValidateResolution(), kOk);
  ASSERT_EQ(host_.SetFieldSource(u"Start Date", &kA), kOk);
  EXPECT_EQ(host_.ValidateResolution(), SE_E_CODE_15332);
  ASSERT_EQ(host_.SetFieldSource(u"End Date", &kA), kOk);
  EXPECT_EQ(host_.ValidateResolution(), kOk);
}

TEST_F(MergedPeriodTest, AConflictingDueDateMayPrecedeAnUnmappedStartDate) {
  // The end date is in conflict and comes from B, the 11th, while the start date is no choice and
  // stays A's 20th. That is an end before its start. It is let through only for the to-do codes
  // with an unmapped start date; mapping the start or using the appointment codes brings the error
  // back.
  const auto validate = [&](const int32_t(&codes)[4], int16_t start_date_link) {
    PreparePeriods(codes, start_date_link);
    Fill(*a_, {u"20240320", u"", u"20240321"});
    Fill(*b_, {u"", u"", u"20240311"});
    EXPECT_EQ(translator_.ChooseField("ED", nullptr), kOk);
    return host_.ValidateResolution();
  };
  EXPECT_EQ(validate(kToDo, kNoFieldIndex), kOk);
  EXPECT_EQ(validate(kToDo, 0), SE_E_CODE_15332);
  EXPECT_EQ(validate(kAppointment, kNoFieldIndex), SE_E_CODE_15332);
}

}  // namespace
}  // namespace zrbond::test
