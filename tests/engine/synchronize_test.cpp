/*
 * Runs the engine's Synchronize and SynchronizeAll against a recording translator and checks which
 * calls reach it, which values it is left with and which result comes back. Tests steer the
 * translator through `hooks`, which run inside a named call, and `answers`, a queue of return
 * codes for each entry point; afterwards they read `calls` and `values`. The fixture's run helpers
 * also check after each run that the translator's context holds nothing from it. Profile edits and
 * changes to the systems last through a test, so the order of steps within a test matters.
 */
#include "bridge/translator.h"
#include "peers/field_value_match.h"
#include "support/engine_fixture/engine_fixture.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Not;
using testing::StartsWith;

// Day 0 is 1 January 1900: 80 years of 365 days plus the 19 leap days from 1904 to 1976 give 80 *
// 365 + 19 = 29219.
constexpr uint32_t kDay1980 = 29219;
// The 1200 years from 1900 to 3099 have 1200 * 365 + 291 = 438291 days, so the last of them has
// the number 438290.
constexpr uint32_t kLastDayOf3099 = 438290;

class SynchronizeTest : public EngineFixture {
 protected:
  // Clears the recorded calls first, so that assertions on them see this run alone. The
  // translator's values are not cleared: one that a run does not set still shows what an earlier
  // run left.
  [[nodiscard]] Result Run(int32_t section, const Char* text = nullptr) {
    translator_.calls.clear();
    const Result result = engine_->Synchronize(section, text);
    ExpectNothingLeftOpen();
    return result;
  }

  // Holds after failed and refused runs as well as good ones. The unary plus hands the macros a
  // copy of the field, since they would otherwise bind a reference to it.
  void ExpectNothingLeftOpen() {
    const TranslatorContext& context = engine_->context();
    EXPECT_EQ(context.state & kTranslatorStateSessionOpen, 0);
    EXPECT_EQ(+context.value_maps, nullptr);
    EXPECT_EQ(+context.history_path, nullptr);
    EXPECT_EQ(+context.run_flags, 0u);
  }

  uint32_t Value(ZrxValueId id) { return static_cast<uint32_t>(translator_.values[id]); }

  void SetDirection(int32_t section, int16_t direction) {
    EditSection(*engine_, section, [&](ISectionData& data) { return data.SetDirection(direction); });
  }

  // Options for the runs from now on, with the translator's flags back at `flags`.
  void SetOptions(uint32_t first, uint32_t second, uint32_t flags = 0) {
    // The masks win over bits set in the same call, so clearing everything and setting the new
    // options takes two calls; in one call, full masks would wipe out the new bits too.
    EXPECT_EQ(engine_->SetSyncOptions(0, 0, ~0u, ~0u, nullptr), kOk);
    EXPECT_EQ(engine_->SetSyncOptions(first, second, 0, 0, nullptr), kOk);
    // A run reads the translator's flags and writes them back changed, so bits from an earlier run
    // would carry over into the next expectation without this reset.
    ASSERT_EQ(ZRX_dSetValue(&engine_->context(), ZRXV_TRANSLATOR_FLAGS, flags), TranslatorCode::kOk);
  }

  void SwitchOff(const standin::SampleConnector& connector, int32_t section) {
    ChangeSystem(connector, [&](System& system) { system.sections[section].SectionAttrib = 0; });
  }
};

// Compares the whole call log, so an added, dropped or moved translator call fails here. A change
// to the sequence has to be made in the expected list too.
TEST_F(SynchronizeTest, DrivesTheTranslatorInOrder) {
  Pair(kAddresses);
  translator_.hooks["BeginSession"] = [](TranslatorContext& context) { EXPECT_EQ(+context.cleared_at_begin, 0u); };
  translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
    EXPECT_EQ(reinterpret_cast<CZRXProfile*>(translator_.values[ZRXV_PROFILE])->partner_name.view(), "Phone");
    EXPECT_EQ(context.value_maps->HasField("Category"), 1);
    EXPECT_EQ(+context.cancelled, 0);
  };
  // Leftovers planted before the run: the hooks see 0 in both fields only if the engine resets
  // them, `cleared_at_begin` before BeginSession and `cancelled` before TranslateEx. A stale
  // cancellation would otherwise colour the result of a later run.
  engine_->context().cleared_at_begin = 9;
  engine_->context().cancelled = 1;

  ASSERT_EQ(Run(kAddresses, u"für dich"), kOk);
  // The address is known only after the run. Using one string for both places in the list also
  // proves that the same profile is handed over at the start and again just before EndSession.
  const std::string set_profile = "SetValue(31, " + std::to_string(translator_.values[ZRXV_PROFILE]) + ")";
  const std::vector<std::string> expected = {"SetValue(27, 0)",
                                             set_profile,
                                             "SelectApps(3, 2)",
                                             "GetSectionList(2, -1)",
                                             "GetSectionList(3, -1)",
                                             "SelectSections(2, 1)",
                                             R"(SelectFilesEx("", "", 0, 0))",
                                             "SetValue(25, 4294967295)",
                                             "SetValue(26, 0)",
                                             "SetValue(34, 0)",
                                             "SetValue(3, 29219)",
                                             "SetValue(4, 438290)",
                                             "SetValue(13, 1)",
                                             "BeginSession(1)",
                                             "GetValue(20)",
                                             "SetValue(20, 0)",
                                             "SetValue(12, 1)",
                                             "SetValue(38, 1)",
                                             "SetValue(29, 1)",
                                             "SetValue(41, 0)",
                                             R"(TranslateEx(0, 2, "für dich", 0))",
                                             set_profile,
                                             "EndSession()"};
  EXPECT_THAT(translator_.calls, ElementsAreArray(expected));
}

TEST_F(SynchronizeTest, EachDirectionHasItsOrderOfSidesAndItsMode) {
  Pair(kAddresses);
  // One path exists and the other does not, so the last two arguments of SelectFilesEx, 1 for a
  // file that is there and 0 for one that is not, show whether they move together with the names.
  const std::string existing = folder_.Write("main", "");
  ChangeProfile(kAddresses, [&](CZRXProfile& profile) {
    profile.main_file_name.Assign(existing);
    profile.partner_file_name.Assign("missing");
  });
  const std::string main_file_first = "SelectFilesEx(\"" + existing + "\", \"missing\", 1, 0)";
  const std::string partner_file_first = "SelectFilesEx(\"missing\", \"" + existing + "\", 0, 1)";

  const struct {
    int16_t direction;
    bool main_first;
    bool main_file_first;
    uint32_t mode;
    uint32_t flags;
    const char* parameter;
  } cases[] = {
      {0, false, false, 0x21, 0x1000, "0_0"}, {1, true, true, 0x21, 0x1000, "1_0"}, {2, false, false, 1, 0, "2_0"},
      {3, false, true, 1, 0, "3_0"},          {6, false, false, 8, 0x1000, "0_0"},  {7, true, true, 8, 0x1000, "1_0"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.direction);
    SetDirection(kAddresses, test.direction);
    // This option keeps bit 24 out of the flags, which leaves 0x1000 as the one bit that differs
    // between the directions.
    SetOptions(0, kOption2NoTranslatorFlag24);
    ASSERT_EQ(Run(kAddresses), kOk);
    EXPECT_THAT(translator_.calls, Contains(test.main_first ? "SelectApps(2, 3)" : "SelectApps(3, 2)"));
    EXPECT_THAT(translator_.calls, Contains(test.main_first ? "SelectSections(1, 2)" : "SelectSections(2, 1)"));
    EXPECT_THAT(translator_.calls, Contains(test.main_file_first ? main_file_first : partner_file_first));
    EXPECT_EQ(Value(kTranslatorValue27), test.main_first ? 1u : 0u);
    EXPECT_EQ(Value(ZRXV_TRANSLATE_MODE), test.mode);
    EXPECT_EQ(Value(ZRXV_TRANSLATOR_FLAGS), test.flags);
    EXPECT_EQ(StoredParameter("__SyncType_Section3SubSec0"), test.parameter);
  }
}

TEST_F(SynchronizeTest, EachOptionReachesItsValue) {
  Pair(kAddresses);
  // A bit that the engine does not manage. It has to survive each rewrite of the flags, which a
  // plain assignment in place of a read and change would break.
  constexpr uint32_t kForeignFlag = 0x40;
  const struct {
    int16_t direction;
    uint32_t first;
    uint32_t second;
    ZrxValueId id;
    uint32_t value;
  } cases[] = {
      {2, 0x4000000, 0, ZRXV_TRANSLATE_MODE, 2},
      {0, 0x4000000, 0, ZRXV_TRANSLATE_MODE, 0x22},
      {2, 0, 0, ZRXV_TRANSLATOR_FLAGS, 0x1000000 | kForeignFlag},
      {2, 0, 0x8, ZRXV_TRANSLATOR_FLAGS, kForeignFlag},
      {2, 0, 0x8 | 0x2, ZRXV_TRANSLATOR_FLAGS, 0x800000 | kForeignFlag},
      {2, 0, 0x800, kTranslatorValue41, 1},
      {2, 0, 0x1000, ZRXV_TRANSLATE_MODE, 1},
      {1, 0, 0x1000, ZRXV_TRANSLATE_MODE, 0x26},
      {6, 0, 0x1000, ZRXV_TRANSLATE_MODE, 0x26},
  };
  for (const auto& test : cases) {
    SetDirection(kAddresses, test.direction);
    // Bits 23 and 24 (0x800000 and 0x1000000) start out set together with the foreign one, so a
    // row passes only if the engine also clears what its options do not ask for. With 0x8 | 0x2,
    // bit 24 goes, bit 23 stays and 0x40 is untouched.
    SetOptions(test.first, test.second, 0x1800000 | kForeignFlag);
    ASSERT_EQ(Run(kAddresses), kOk);
    EXPECT_EQ(Value(test.id), test.value) << "case " << &test - cases;
  }

  // The last option holds for one run.
  EXPECT_EQ(StoredParameter("__SyncType_Section3SubSec0"), "0_1");
  uint32_t options[2] = {1, 1};
  // Sets 0x5 and masks out 0x1, which leaves 0x4. The second word comes back as 0 although the
  // last row had set 0x1000, because the run used that option up.
  ASSERT_EQ(engine_->SetSyncOptions(0x5, 0, 0x1, 0, options), kOk);
  EXPECT_THAT(options, ElementsAre(0x4, 0));
}

TEST_F(SynchronizeTest, ThePairsSettingsReachTheirValues) {
  // Both sections get the same custom range, but it counts for appointments alone: addresses keep
  // the full span from 1980 to 3099, and value 29 is 0 for them instead of 1.
  for (const int32_t section : {kAddresses, kAppointments}) {
    const bool has_range = section == kAppointments;
    Pair(section);
    // A run with the untouched profile comes first, so the second run has to replace values that
    // are already set.
    ASSERT_EQ(Run(section), kOk);
    ChangeProfile(section, [](CZRXProfile& profile) {
      profile.range_type = kDateRangeCustom;
      profile.range_start = 45000;
      profile.range_end = 45010;
      profile.option = 1;
      profile.translate_mode_word = 1;
      profile.SetSyncType(5);
      // The first number ends up as the session's summary count and the third as its second
      // parameter. The middle one is 0 here; a 1 makes the run create an attachments manager.
      profile.SetSummarySettings({3, 0, 9});
      profile.MarkChanged(kChangedFilters);
    });
    ASSERT_EQ(Run(section), kOk);
    EXPECT_EQ(Value(ZRXV_RANGE_START), has_range ? 45000 : kDay1980);
    EXPECT_EQ(Value(ZRXV_RANGE_END), has_range ? 45010 : kLastDayOf3099);
    EXPECT_EQ(Value(kTranslatorValue29), has_range ? 1u : 0u);
    EXPECT_EQ(Value(kTranslatorValue13), 0u);
    EXPECT_EQ(Value(ZRXV_TRANSLATE_MODE), 2u);
    EXPECT_EQ(Value(ZRXV_FILTER_FLAG), 1u);
    EXPECT_THAT(translator_.calls, Contains(R"(TranslateEx(0, 11, "", 0))"));
    EXPECT_EQ(+engine_->context().session->summary_count, 3u);
    EXPECT_EQ(+engine_->context().session->summary_second_parameter, 9u);
  }
}

TEST_F(SynchronizeTest, OnlyAPlainSuccessIsRecordedInTheProfile) {
  const ScopedClock clock({.year = 2031, .month = 5, .day = 6});
  Pair(kAddresses);
  // The first two answers map to success codes and the third to a failure, and none may touch the
  // profile. They go before the plain success, since that one sets the year and clears the changes
  // these checks rely on.
  const std::pair<int32_t, Result> outcomes[] = {
      {4250, SE_S_TRANSLATE_4250}, {4252, SE_S_TRANSLATE_4252}, {7, SE_E_FILE_ACCESS}};
  for (const auto& [answer, result] : outcomes) {
    translator_.answers["TranslateEx"] = {answer};
    EXPECT_EQ(Run(kAddresses), result);
    EXPECT_EQ(+ProfileOf(kAddresses)->last_sync_time.year, 0);
    EXPECT_NE(+ProfileOf(kAddresses)->changes_since_sync, 0u);
  }

  ASSERT_EQ(Run(kAddresses), kOk);
  const auto profile = ProfileOf(kAddresses);
  EXPECT_EQ(+profile->last_sync_time.year, 2031);
  EXPECT_EQ(+profile->changes_since_sync, 0u);
  EXPECT_EQ(+profile->last_direction, kSectionDirectionTwoWay);
}

TEST_F(SynchronizeTest, RetriesFiveTimesInModeTwo) {
  Pair(kAddresses);
  SetDirection(kAddresses, kSectionDirectionToMain);
  // Each TranslateEx call takes one answer from the queue. Five times 104 uses up the five
  // retries, and the sixth call gets the 0 that makes the run succeed.
  translator_.answers["TranslateEx"] = {104, 104, 104, 104, 104, 0};
  EXPECT_EQ(Run(kAddresses), kOk);
  EXPECT_EQ(Value(ZRXV_TRANSLATE_MODE), 0x22u);

  translator_.answers["TranslateEx"] = {104, 104, 104, 104, 104, 104, 0};
  // The first call and five retries all get 104, and the last one is reported as 0x80040000 plus
  // the code: 104 is 0x68. Of seven answers six are taken, so the final 0 is still in the queue.
  EXPECT_EQ(Run(kAddresses), MakeResult(0x80040068));
  EXPECT_EQ(translator_.answers["TranslateEx"].size(), 1u);
}

TEST_F(SynchronizeTest, EveryFailureIsReportedAndLeavesNoSessionOpen) {
  Pair(kAddresses);
  // Answer 4238 has no fixed result: it makes the engine return what the session reports here,
  // both from BeginSession and from TranslateEx.
  engine_->context().session->reported_result = E_ACCESSDENIED;
  const struct {
    const char* entry_point;
    int32_t answer;
    Result result;
  } cases[] = {
      {"SetValue", 11, SE_E_OUT_OF_MEMORY},    {"SelectApps", 13, SE_E_BAD_INDEX},
      {"GetSectionList", 49, SE_E_CODE_15011}, {"SelectSections", 28, SE_E_BAD_INDEX},
      {"SelectFilesEx", 7, SE_E_FILE_ACCESS},  {"BeginSession", 4151, SE_E_CONNECTOR_NOT_READY},
      {"BeginSession", 4238, E_ACCESSDENIED},  {"GetValue", 1, MakeResult(0x80040001)},
      {"TranslateEx", 4238, E_ACCESSDENIED},   {"TranslateEx", 25, SE_E_CANCELLED},
  };
  for (const auto& test : cases) {
    // A single answer, so just the first call of that entry point fails. The next row then starts
    // with the queue empty again.
    translator_.answers[test.entry_point] = {test.answer};
    EXPECT_EQ(Run(kAddresses), test.result) << test.entry_point;
  }

  // The same answer 25 gives a different result once `cancelled` is set. It has to be set inside
  // the call, because the engine resets it before translating.
  translator_.hooks["TranslateEx"] = [](TranslatorContext& context) { context.cancelled = 1; };
  translator_.answers["TranslateEx"] = {25};
  EXPECT_EQ(Run(kAddresses), SE_E_SYNC_CANCELLED);
}

// A filter that the translator did not take would let every record through; only the profile's address may be refused,
// since it is handed over again as the run ends.
TEST_F(SynchronizeTest, AValueThatTheTranslatorRefusesFailsTheRunUnlessItIsTheProfile) {
  Pair(kAddresses);
  const struct {
    ZrxValueId id;
    Result result;
  } cases[] = {
      {ZRXV_FILTER_NUMBER, SE_E_OUT_OF_MEMORY},
      {ZRXV_FILTER_FLAG, SE_E_OUT_OF_MEMORY},
      {ZRXV_USER_FILTER, SE_E_OUT_OF_MEMORY},
      {ZRXV_PROFILE, kOk},
  };
  for (const auto& test : cases) {
    // The comma ends the number, so that an id such as 3 does not also match a call that sets 31.
    const std::string refused = "SetValue(" + std::to_string(test.id) + ",";
    translator_.hooks["SetValue"] = [&](TranslatorContext&) {
      // The hook runs after its call is recorded but before the answer is taken, so `calls.back()`
      // is the current call and the answer queued here goes to that same call.
      if (translator_.calls.back().starts_with(refused)) translator_.answers["SetValue"] = {11};
    };
    EXPECT_EQ(Run(kAddresses), test.result) << test.id;
  }
  // The hook refers to `refused`, a local of the loop that is gone by now, so it must not be there
  // for a later SetValue.
  translator_.hooks.erase("SetValue");
}

TEST_F(SynchronizeTest, AFailedEndOfSessionIsReportedAndDoesNotMarkTheNextRun) {
  Pair(kAddresses);
  SetOptions(0, kOption2ThreeWay | kOption2ThreeWayPass2);
  // EndSession answers with a failure, so the hook itself clears the open bit that Run checks
  // after each run.
  translator_.hooks["EndSession"] = [](TranslatorContext& context) { context.state &= ~kTranslatorStateSessionOpen; };
  // One failure for each of the two runs below. In the second, TranslateEx fails as well and its
  // result is the one returned.
  translator_.answers["EndSession"] = {7, 7};
  EXPECT_EQ(Run(kAddresses), SE_E_FILE_ACCESS);

  translator_.answers["TranslateEx"] = {11};
  EXPECT_EQ(Run(kAddresses), SE_E_OUT_OF_MEMORY);  // the first failure wins
}

TEST_F(SynchronizeTest, AnAttachmentsManagerThatAFailedEndLeftGoesAtShutdown) {
  Pair(kAddresses);
  ChangeProfile(kAddresses, [](CZRXProfile& profile) { profile.SetSummarySettings({3, 1, 0}); });
  translator_.hooks["EndSession"] = [](TranslatorContext& context) { context.state &= ~kTranslatorStateSessionOpen; };
  translator_.answers["EndSession"] = {7};
  EXPECT_EQ(Run(kAddresses), SE_E_FILE_ACCESS);
  // Makes sure that a manager really was left behind; without one, the shutdown below would prove
  // nothing.
  ASSERT_NE(+engine_->context().session->summary_attachments, nullptr);
  // The session block goes with the translator's session, so only the leak checker sees a manager left behind.
  EXPECT_EQ(engine_->Shutdown(), kOk);
}

TEST_F(SynchronizeTest, RefusesAHistoryPathThatDoesNotFit) {
  Pair(kAddresses);
  SetOptions(0, kOption2ThreeWay);
  // The limit lies between 1559 and 1560 characters. SetParameter takes both lengths, so the
  // refusal comes from the run that needs the path.
  EXPECT_EQ(engine_->SetParameter(nullptr, u"__ThreeWaySyncHistoryPath", std::u16string(1559, u'h').c_str()), kOk);
  EXPECT_EQ(Run(kAddresses), kOk);
  EXPECT_EQ(engine_->SetParameter(nullptr, u"__ThreeWaySyncHistoryPath", std::u16string(1560, u'h').c_str()), kOk);
  EXPECT_EQ(Run(kAddresses), SE_E_BUFFER_TOO_SMALL);
}

TEST_F(SynchronizeTest, APairThatCannotRunNeverBeginsASession) {
  const auto expect_refusal = [&](int32_t section, Result result) {
    EXPECT_EQ(Run(section), result);
    EXPECT_THAT(translator_.calls, Not(Contains(StartsWith("BeginSession"))));
  };
  expect_refusal(-1, SE_E_INDEX_OUT_OF_RANGE);
  expect_refusal(4, SE_E_INDEX_OUT_OF_RANGE);
  // The index is valid but the section has no pair yet.
  expect_refusal(kTodos, SE_E_NO_SECTIONS);

  for (const int32_t section : {kAddresses, kAppointments, kTodos}) Pair(section);
  EditSection(*engine_, kAddresses, [](ISectionData& data) { return data.SetEnabled(0); });
  expect_refusal(kAddresses, SE_E_NO_SECTIONS);
  SwitchOff(kPhone, kPhone.sections.appointments);
  expect_refusal(kAppointments, SE_E_SECTION_SKIPPED);
  ChangeSystem(kPhone, [](System& system) { system.sections.resize(1); });
  expect_refusal(kTodos, SE_E_FOLDER_MAPPING_INACTIVE);
  ChangeSystem(kDesk, [](System& system) { system.sections.resize(1); });  // the session still has the longer record
  expect_refusal(kTodos, SE_E_INDEX_OUT_OF_RANGE);
}

class SynchronizeAllTest : public SynchronizeTest {
 protected:
  void SetUp() override {
    SynchronizeTest::SetUp();
    for (const int32_t section : {kAddresses, kAppointments, kTodos}) Pair(section);
    // Each translation leaves `cancelled` set, so an answer of 25 counts as a cancelled sync,
    // while sections with other answers must not be affected by it.
    translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
      run_flags_.push_back(+context.run_flags);
      context.cancelled = 1;
    };
  }

  [[nodiscard]] Result RunAll(std::deque<int32_t> answers = {}) {
    run_flags_.clear();
    // Replaces the whole queue, so answers that a stopped run did not take cannot reach the next
    // one.
    translator_.answers["TranslateEx"] = std::move(answers);
    const Result result = engine_->SynchronizeAll(nullptr);
    ExpectNothingLeftOpen();
    return result;
  }

  std::vector<uint32_t> run_flags_;  // of each translation
};

TEST_F(SynchronizeAllTest, GoesOnAfterACancellationButNotAfterAFailure) {
  // The second section is cancelled, the third still runs, and its success code is what comes
  // back. In the next call, the failure of the second section stops the rest, so two translations
  // are noted instead of three.
  EXPECT_EQ(RunAll({0, 25, 4250}), SE_S_TRANSLATE_4250);
  EXPECT_THAT(run_flags_, ElementsAre(0, 3, 3));
  EXPECT_EQ(RunAll({0, 7}), SE_E_FILE_ACCESS);
  EXPECT_THAT(run_flags_, ElementsAre(0, 3));
}

TEST_F(SynchronizeAllTest, ReportsSkipsUnlessASectionFailsOrAllButOneAreSkipped) {
  SwitchOff(kDesk, kAddresses);
  EXPECT_EQ(RunAll(), SE_S_SECTION_SKIPPED);
  // The first section is skipped, yet both others still run with flags 3: the 0 belongs to the
  // first section and does not pass on to the first that runs.
  EXPECT_THAT(run_flags_, ElementsAre(3, 3));
  EXPECT_EQ(RunAll({7}), SE_E_FILE_ACCESS);

  SwitchOff(kDesk, kAppointments);
  SwitchOff(kDesk, kTodos);
  // With all three pairs switched off the result is a plain kOk, not the code for skipped
  // sections.
  EXPECT_EQ(RunAll(), kOk);
}

}  // namespace
}  // namespace zrbond::test
