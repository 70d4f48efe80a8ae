/*
 * Drives a three-way session, which keeps two configurations, Trio_1 and Trio_2, that share a main
 * system and each add a partner. Two kinds of engine are at work: those the session makes for
 * itself through NewEngine, and the fixture's own `engine_`, which edits a configuration while the
 * session is closed. The tests cover arguments and state, the names of the configurations, the
 * four passes of a sync, callbacks and validation. Edits made through Configure are saved and
 * build on each other within a test.
 */
#include "engine/three_way_sync.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "support/engine_fixture/engine_fixture.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

class ThreeWayTest : public UnopenedEngineFixture {
 protected:
  // The factory lets the session create its engines from the fixture, so the translator's hooks,
  // answers and recorded calls cover them too.
  ThreeWayTest() : three_way_(new CThreeWaySyncImpl([this] { return NewEngine(); })) {}
  ~ThreeWayTest() override {
    // Must succeed even after a test has closed the session itself, so a second Uninitialize in a
    // row has to be harmless.
    EXPECT_EQ(three_way_->Uninitialize(), kOk);
    three_way_->Destroy();
  }

  [[nodiscard]] Result Open() {
    return three_way_->Initialize(u"Trio", folder_.WidePath().c_str(), kDefaultLanguageId);
  }

  std::u16string Path() const { return platform::Utf8ToUtf16(folder_.Path("Trio")); }

  // Closes the three-way session, lets `edit` work on one of its configurations, and opens it again.
  void Configure(const Char* name, const std::function<void()>& edit) {
    // A configuration can be open in one place at a time, so the session has to let go before
    // `engine_` can take it, and `engine_` has to shut down before the session reopens.
    ASSERT_EQ(three_way_->Uninitialize(), kOk);
    // Expects a plain kOk, which needs a configuration that exists already; a new one answers
    // SE_S_ENGINE_CODE_112. Open must therefore have run once before.
    ASSERT_EQ(engine_->Initialize(name, Path().c_str(), kDefaultLanguageId), kOk);
    edit();
    ASSERT_EQ(engine_->Shutdown(), kOk);
    ASSERT_EQ(Open(), kOk);
  }

  // Desk's addresses with Phone and Tablet.
  void SetUpTrio() {
    ASSERT_EQ(standin::RegisterSampleConnectors(), platform::Error::kOk);
    ASSERT_EQ(Open(), kOk);
    ASSERT_EQ(three_way_->UpdateTables(&standin::kSampleCategories), kOk);
    ASSERT_EQ(three_way_->SetMainSystem(&kDesk.class_id), kOk);
    Configure(u"Trio_1", [&] { Pair(kAddresses, kPhone); });
    Configure(u"Trio_2", [&] { Pair(kAddresses, kTablet); });
  }

  // Stores a filter for the section in the open configuration and selects it.
  void SelectAFilter(int32_t section) {
    Owned<IFilterList> filters;
    ASSERT_EQ(engine_->GetFilterList(section, Out(filters)), kOk);
    Owned<IFilter> filter;
    ASSERT_EQ(filters->CreateFilter(u"Named", Out(filter)), kOk);
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(kLastNameMapCode, Out(condition)), kOk);
    ASSERT_EQ(condition->SetOperator(kFilterTextNotEmpty), kOk);
    ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
    ASSERT_EQ(filters->AddFilter(filter.get()), kOk);
    // Selecting by name finds the filter only once it has been added to the list. Save comes last,
    // so that the stored list holds both the filter and the choice.
    ASSERT_EQ(filters->SelectFilterByName(u"Named"), kOk);
    ASSERT_EQ(filters->Save(), kOk);
  }

  void SelectNoFilter(int32_t section) {
    Owned<IFilterList> filters;
    ASSERT_EQ(engine_->GetFilterList(section, Out(filters)), kOk);
    ASSERT_EQ(filters->SelectFilter(nullptr), kOk);
    ASSERT_EQ(filters->Save(), kOk);
  }

  static constexpr uint32_t kLastNameMapCode = 21020;

  ScopedRegistry registry_;
  IThreeWaySync* three_way_;
};

TEST_F(ThreeWayTest, ChecksItsArgumentsAndItsState) {
  // 260 characters leave no room for a terminator in a path buffer of 260, and both the name and
  // the folder are refused at that length.
  const std::u16string too_long(260, u'n');
  EXPECT_EQ(three_way_->Initialize(u"", u"folder", kDefaultLanguageId), SE_E_NULL_POINTER);
  EXPECT_EQ(three_way_->Initialize(too_long.c_str(), u"folder", kDefaultLanguageId), SE_E_NULL_POINTER);
  EXPECT_EQ(three_way_->Initialize(u"name", too_long.c_str(), kDefaultLanguageId), SE_E_NULL_POINTER);
  // The name is a folder's too.
  for (const Char* name : {u"..", u"a/b", u"CON", u"dot.", u"lone \xDC00"}) {
    EXPECT_EQ(three_way_->Initialize(name, folder_.WidePath().c_str(), kDefaultLanguageId),
              SE_E_BAD_CONFIGURATION_NAME);
  }
  // A refused name must be caught before anything is created on disk.
  EXPECT_THAT(folder_.List(), testing::IsEmpty());
  EXPECT_EQ(three_way_->Synchronize(0), SE_E_NOT_INITIALIZED);
  EXPECT_EQ(three_way_->ValidateConfiguration(), SE_E_NOT_INITIALIZED);

  ASSERT_EQ(Open(), kOk);
  EXPECT_EQ(Open(), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(three_way_->UpdateTables(nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(three_way_->Uninitialize(), kOk);
}

TEST_F(ThreeWayTest, LetsGoOfTheFirstConfigurationWhenTheSecondIsInUse) {
  // Occupies the second configuration alone, so the session gets the first one open and then
  // fails. The ShutDown call and the later successful Open show that it gave the first one back.
  ASSERT_EQ(engine_->Initialize(u"Trio_2", Path().c_str(), kDefaultLanguageId), SE_S_ENGINE_CODE_112);
  EXPECT_EQ(Open(), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(translator_.calls.back(), "ShutDown()");
  ASSERT_EQ(engine_->Shutdown(), kOk);
  EXPECT_EQ(Open(), kOk);
}

TEST_F(ThreeWayTest, NamesItsConfigurations) {
  ASSERT_EQ(Open(), kOk);
  Char path[260];
  Char first[7];
  // Too small on purpose. The call still fills in the name that fits and writes the needed sizes
  // to all three counts, so the next call can pass `path_size` on as it stands.
  int32_t path_size = 5;
  // "Trio_1" has six characters, and the size counts the terminator as well.
  int32_t first_size = 7;
  int32_t second_size = 0;
  EXPECT_EQ(three_way_->GetConfigurationNames(path, &path_size, first, &first_size, nullptr, &second_size),
            SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(std::u16string(first), u"Trio_1");
  EXPECT_EQ(second_size, 7);
  ASSERT_EQ(three_way_->GetConfigurationNames(path, &path_size, nullptr, nullptr, first, &second_size), kOk);
  EXPECT_EQ(path, Path());
  EXPECT_EQ(std::u16string(first), u"Trio_2");
  // A buffer without a size is an error, whereas leaving out both, as the call before does, just
  // skips that name.
  EXPECT_EQ(three_way_->GetConfigurationNames(path, &path_size, first, nullptr, nullptr, nullptr), SE_E_NULL_POINTER);
}

TEST_F(ThreeWayTest, RunsFourPassesOverOneHistoryAndRecoversFromAFailureInAny) {
  SetUpTrio();
  std::vector<std::pair<int, uint32_t>> passes;  // the partner and the run flags
  translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
    const auto* profile = reinterpret_cast<const CZRXProfile*>(translator_.values[ZRXV_PROFILE]);
    passes.emplace_back(+profile->partner_system_id, +context.run_flags);
    EXPECT_EQ(profile->GetSyncType(), 3);
    // Trio_2's passes use the history of Trio_1 too; with a path of its own, the second partner
    // would not see what the first pass recorded.
    EXPECT_EQ(std::string(context.history_path), platform::JoinPath(folder_.Path("Trio"), "Trio_1"));
  };

  // Lets each pass fail in turn. For `failing` = 2 the answers are 0, 0, 7: two passes succeed,
  // the third fails and the fourth does not start. The run after that has to begin again with the
  // first pass.
  for (size_t failing = 0; failing < 4; ++failing) {
    translator_.answers["TranslateEx"].assign(failing, 0);
    translator_.answers["TranslateEx"].push_back(7);
    passes.clear();
    EXPECT_EQ(three_way_->Synchronize(kAddresses), SE_E_FILE_ACCESS);
    EXPECT_EQ(passes.size(), failing + 1);

    passes.clear();
    EXPECT_EQ(three_way_->Synchronize(kAddresses), kOk);
    // Phone (3) and Tablet (4) take turns. All four passes share 0x10000000, and a second bit
    // tells them apart: 0x20000000, 0x40000000, 0x80000000 and, in the last, 0x40.
    EXPECT_THAT(passes, ElementsAre(std::pair(3, 0x30000000u), std::pair(4, 0x50000000u), std::pair(3, 0x90000000u),
                                    std::pair(4, 0x10000040u)));
  }
}

TEST_F(ThreeWayTest, RegistersACallbackWithBothSessions) {
  ASSERT_EQ(standin::RegisterSampleConnectors(), platform::Error::kOk);
  ASSERT_EQ(Open(), kOk);
  RecordingCallback callback(kCallbackTablesProgress);
  ASSERT_EQ(three_way_->RegisterCallback(&callback), kOk);
  ASSERT_EQ(three_way_->UpdateTables(&standin::kSampleCategories), kOk);
  // One report from each of the two engines behind the session, although the callback was
  // registered once.
  EXPECT_THAT(callback.calls, testing::Contains("tables 1000 0 0").Times(2));
  EXPECT_EQ(three_way_->UnregisterCallback(&callback), kOk);
  EXPECT_EQ(three_way_->UnregisterCallback(&callback), SE_E_NOT_FOUND);
}

TEST_F(ThreeWayTest, ValidationWantsTheSameTwoWayPairsOnOneMainSystem) {
  SetUpTrio();
  Guid main_system{};
  EXPECT_EQ(three_way_->GetConfigurationGuid(&main_system), kOk);
  EXPECT_EQ(main_system, kDesk.class_id);

  const auto edit_second = [&](const std::function<Result(ISectionData&)>& edit) {
    Configure(u"Trio_2", [&] { EditSection(*engine_, kAddresses, edit); });
    return three_way_->ValidateConfiguration();
  };
  EXPECT_EQ(edit_second([](ISectionData& data) { return data.SetDirection(1); }), SE_E_FOLDER_MAPPING_INACTIVE);
  // The bitwise OR does not short-circuit, so both setters run. Direction 3 stays in place
  // afterwards: once the section is enabled again below, it passes as two-way next to the first
  // configuration's untouched direction.
  EXPECT_EQ(edit_second([](ISectionData& data) { return data.SetDirection(3) | data.SetEnabled(0); }),
            SE_E_FOLDER_MAPPING_INACTIVE);

  const auto enable_second = [&](uint32_t enabled) {
    Configure(u"Trio_2",
              [&] { EditSection(*engine_, kAddresses, [&](ISectionData& data) { return data.SetEnabled(enabled); }); });
  };
  enable_second(1);
  EXPECT_EQ(three_way_->ValidateConfiguration(), kOk);
  Configure(u"Trio_1", [&] { SelectAFilter(kAddresses); });
  EXPECT_EQ(three_way_->ValidateConfiguration(), SE_E_FOLDER_MAPPING_INACTIVE);
  // Takes the filter away again before the second configuration gets one, so that each side is
  // tested alone.
  Configure(u"Trio_1", [&] { SelectNoFilter(kAddresses); });
  EXPECT_EQ(three_way_->ValidateConfiguration(), kOk);
  Configure(u"Trio_2", [&] { SelectAFilter(kAddresses); });
  EXPECT_EQ(three_way_->ValidateConfiguration(), SE_E_FOLDER_MAPPING_INACTIVE);

  // A section that only the second configuration has paired, and disabled, does not count, nor does its filter.
  enable_second(0);
  Configure(u"Trio_1", [&] { EXPECT_EQ(engine_->SetSectionConnector(kAddresses, nullptr), kOk); });
  EXPECT_EQ(three_way_->ValidateConfiguration(), kOk);

  Configure(u"Trio_2", [&] { EXPECT_EQ(engine_->SetMainSystem(&kTablet.class_id), kOk); });
  EXPECT_EQ(three_way_->ValidateConfiguration(), SE_E_NO_SYSTEM_RECORD);
}

}  // namespace
}  // namespace zrbond::test
