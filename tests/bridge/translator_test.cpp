/*
 * Drives the ZRX_d wrappers against a scripted translator that records each call as text and gives
 * the answers set under the entry point's name. The kWrappers table holds one call for each of the
 * wrappers that need a started translator, and several tests loop over it: before the start-up,
 * with a scripted answer, and with the entry points missing. TranslatorTest leaves the context
 * unstarted, while StartedTranslatorTest starts it first. The remaining tests cover start-up,
 * shut-down, sessions and section lists.
 */
#include "bridge/translator.h"

#include <gmock/gmock.h>

#include "support/captured_log/captured_log.h"
#include "support/scripted_translator/scripted_translator.h"

namespace zrbond {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// A call of one wrapper, what the translator should see of it, and where a missing entry point is logged.
struct Wrapper {
  TranslatorCode (*call)(TranslatorContext* context);
  std::string seen;
  std::string log_place;

  // The part before the bracket is the key for scripted answers: "SetValue(4, 438290)" gives
  // "SetValue".
  std::string name() const { return seen.substr(0, seen.find('(')); }
};

// In an order in which each may follow the one before.
const Wrapper kWrappers[] = {
    {ZRX_dCloseTable, "CloseTable()", "dlltable line 62"},
    {ZRX_dOpenTable, "OpenTable()", "dlltable line 36"},
    {[](TranslatorContext* context) { return ZRX_dSetValue(context, ZRXV_RANGE_END, 438290); }, "SetValue(4, 438290)",
     "dllvalue line 62"},
    {[](TranslatorContext* context) {
       uint32_t value = 0;
       return ZRX_dGetValue(context, ZRXV_TRANSLATOR_FLAGS, &value);
     },
     "GetValue(20)", "dllvalue line 35"},
    {[](TranslatorContext* context) {
       std::vector<TranslatorSectionEntry> sections;
       // ReadSectionList takes no section type; the -1 in the expected call is its own addition.
       return ReadSectionList(context, 7, &sections);
     },
     "GetSectionList(7, -1)", "Dllsect line 37"},
    {[](TranslatorContext* context) { return ZRX_dSelectApps(context, 2, 3); }, "SelectApps(2, 3)", "dllsela line 33"},
    {[](TranslatorContext* context) { return ZRX_dSelectSections(context, 40000, 5); }, "SelectSections(40000, 5)",
     "dllsels line 33"},
    {[](TranslatorContext* context) { return ZRX_dSelectFilesEx(context, "a", "b", 1, 0); },
     R"(SelectFilesEx("a", "b", 1, 0))", "dllself line 45"},
    {[](TranslatorContext* context) { return ZRX_dBeginSession(context, 1); }, "BeginSession(1)", "Dllbegin line 28"},
    {[](TranslatorContext* context) { return ZRX_dTranslateEx(context, 8, 11, "text", 9); },
     R"(TranslateEx(8, 11, "text", 9))", "dllxlate line 77"},
    {ZRX_dEndSession, "EndSession()", "Dllend line 32"},
};

class TranslatorTest : public testing::Test {
 protected:
  ~TranslatorTest() override {
    // A scripted failure still waiting here could keep the session open or make the shut-down
    // fail. The session ends first because ZRX_dShutDown refuses while one is open.
    translator_.answers.clear();
    // Whatever a test left open is closed; what these answer is no part of any test.
    static_cast<void>(ZRX_dEndSession(&context_));
    static_cast<void>(ZRX_dShutDown(&context_));
  }

  int32_t StartFrom(const std::string& folder) {
    return NumberOf(ZRX_dStartUpEnterprise(&context_, folder.c_str(), "ZRDATA", 1, 2, "path"));
  }

  bool IsLoaded() const { return context_.module != nullptr; }

  test::CapturedLog log_;
  test::TempFolder folder_;
  test::TempFolder other_folder_;
  // Must stay below folder_, whose path it needs when it is constructed.
  test::ScriptedTranslator translator_{folder_.path()};
  // Zeroed, so the module is null and the context counts as not loaded.
  TranslatorContext context_{};
};

class StartedTranslatorTest : public TranslatorTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartFrom(folder_.path()), 0);
    // Drops the recorded start-up, so that the tests see only the calls they make themselves.
    translator_.calls.clear();
  }
};

TEST_F(TranslatorTest, NothingIsCalledBeforeTheStartUp) {
  for (const Wrapper& wrapper : kWrappers) EXPECT_EQ(NumberOf(wrapper.call(&context_)), 5) << wrapper.seen;
  // Shutting down is the exception: on a context that was never started it succeeds, and nothing
  // is logged.
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 0);
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(TranslatorTest, StartsFromAFolderOrFromBesideAFile) {
  for (const std::string& place : {folder_.path(), folder_.Path("zrbondEx.dll")}) {
    translator_.calls.clear();
    // The answer 112 still counts as started, so the shut-down below does call the translator.
    // After the 7 in ATranslatorThatDidNotStartIsUnloadedWithoutACall it does not.
    translator_.answers["StartUpEnterprise"] = {112};
    EXPECT_EQ(StartFrom(place), 112);
    EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 0);
    EXPECT_FALSE(IsLoaded());
    // The place is passed on as it was given, even when it names a file. The 0 after it comes from
    // the wrapper, not from StartFrom.
    EXPECT_THAT(translator_.calls,
                ElementsAre("StartUpEnterprise(\"" + place + R"(", 0, "ZRDATA", 1, 2, "path"))", "ShutDown()"));
  }
}

TEST_F(TranslatorTest, AStartUpThatFindsNoTranslatorSaysWhy) {
  EXPECT_EQ(NumberOf(ZRX_dStartUpEnterprise(&context_, nullptr, "", 1, 1, "")), 8);
  EXPECT_THAT(log_.Text(), EndsWith("Error 8.8 at dllup line 250\r\n"));

  // The folder exists but holds no translator yet, which gives 19. With an empty one installed the
  // module loads, its entry point is missing, and the answer is 90.
  EXPECT_EQ(StartFrom(other_folder_.path()), 19);
  EXPECT_THAT(log_.Text(), EndsWith("Error 0.19 at dllup line 274\r\n"));

  test::InstallEmptyTranslator(other_folder_.path());
  EXPECT_EQ(StartFrom(other_folder_.path()), 90);
  EXPECT_THAT(log_.Text(), EndsWith("Error 0.90 at dllup line 280\r\n"));
  EXPECT_TRUE(IsLoaded());
}

TEST_F(TranslatorTest, ATranslatorThatDidNotStartIsUnloadedWithoutACall) {
  translator_.answers["StartUpEnterprise"] = {7};
  EXPECT_EQ(StartFrom(folder_.path()), 7);
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 0);
  EXPECT_FALSE(IsLoaded());
  EXPECT_EQ(translator_.calls.size(), 1u);
}

TEST_F(StartedTranslatorTest, EachWrapperPassesOnItsArgumentsAndTheAnswer) {
  for (const Wrapper& wrapper : kWrappers) {
    translator_.calls.clear();
    translator_.answers[wrapper.name()] = {4238};
    EXPECT_EQ(NumberOf(wrapper.call(&context_)), 4238) << wrapper.seen;
    // The script holds one answer, so the second call gets 0. For EndSession this also shows that
    // a failed end leaves the session open, since otherwise the answer would be 39.
    EXPECT_EQ(NumberOf(wrapper.call(&context_)), 0) << wrapper.seen;
    // Arguments must arrive unchanged: the section 40000 is above 32767 and would turn negative in
    // a signed 16-bit number.
    EXPECT_THAT(translator_.calls, ElementsAre(wrapper.seen, wrapper.seen));
  }
}

TEST_F(StartedTranslatorTest, AMissingEntryPointIsLogged) {
  // Without a session, translating and ending would stop at 39 before their entry points are
  // looked up.
  ASSERT_EQ(NumberOf(ZRX_dBeginSession(&context_, 1)), 0);
  const test::MissingEntryPoints missing(&context_);
  for (const Wrapper& wrapper : kWrappers) {
    EXPECT_EQ(NumberOf(wrapper.call(&context_)), 90) << wrapper.seen;
    EXPECT_THAT(log_.Text(), EndsWith("Error 0.90 at " + wrapper.log_place + "\r\n"));
  }
}

TEST_F(StartedTranslatorTest, TranslatingNeedsASessionAndShuttingDownNeedsNone) {
  EXPECT_EQ(NumberOf(ZRX_dTranslateEx(&context_, 0, 2, "", 0)), 39);
  EXPECT_EQ(NumberOf(ZRX_dEndSession(&context_)), 39);
  // The 39 comes from the wrappers themselves; the translator is not asked.
  EXPECT_THAT(translator_.calls, IsEmpty());

  ASSERT_EQ(NumberOf(ZRX_dBeginSession(&context_, 1)), 0);
  // The refused shut-down leaves everything in place, so the session can still be ended.
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 38);
  EXPECT_EQ(NumberOf(ZRX_dEndSession(&context_)), 0);
}

TEST_F(StartedTranslatorTest, AFailedShutDownUnloadsUnlessItCouldNotBeCalled) {
  {
    // Lives only for this block, so the shut-down after it finds its entry point again.
    const test::MissingEntryPoints missing(&context_);
    EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 90);
    EXPECT_THAT(log_.Text(), EndsWith("Error 0.90 at Dlldown line 41\r\n"));
    // Still loaded, so the shut-down can be tried again.
    EXPECT_TRUE(IsLoaded());
  }
  translator_.answers["ShutDown"] = {12};
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context_)), 12);
  EXPECT_FALSE(IsLoaded());
  // Once unloaded, the context answers 5 as if it had never been started, although the shut-down
  // itself reported 12.
  EXPECT_EQ(NumberOf(ZRX_dOpenTable(&context_)), 5);
}

TEST_F(StartedTranslatorTest, AnAddressReachesTheTranslatorWhole) {
  // A real address shows on a 64-bit build whether any step on the way cuts the value to 32 bits.
  const auto address = reinterpret_cast<TranslatorValue>(&context_);
  ASSERT_EQ(NumberOf(ZRX_dSetValue(&context_, ZRXV_PROFILE, address)), 0);
  EXPECT_EQ(translator_.values[31], address);
}

TEST_F(StartedTranslatorTest, ASectionListIsReadOnlyWithinItsBlock) {
  translator_.sections[2] = {{.section_id = 1}, {.section_id = 4, .kind = 3}};
  std::vector<TranslatorSectionEntry> sections;
  ASSERT_EQ(NumberOf(ReadSectionList(&context_, 2, &sections)), 0);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(+sections[1].section_id, 4);
  EXPECT_EQ(+sections[1].kind, 3);

  for (const int32_t count_error : {1, -3}) {
    translator_.section_count_error = count_error;
    EXPECT_EQ(NumberOf(ReadSectionList(&context_, 2, &sections)), 11);
    EXPECT_EQ(NumberOf(ReadSectionList(&context_, 3, &sections)), 11) << "no block at all";
    // The list still held two entries from the successful read, so a failed read must empty it
    // rather than leave old sections to the caller.
    EXPECT_TRUE(sections.empty());
  }
}

TEST_F(StartedTranslatorTest, TablesAreReopenedOnlyWhenTheyWereClosed) {
  translator_.answers["CloseTable"] = {7};
  // The object lives for one round: it closes the tables when made and reopens them when
  // destroyed. In the first round closing answers 7, so nothing is reopened; the second round
  // closes and opens, which makes three calls.
  for (int round = 0; round < 2; ++round) const ScopedTablesClosed closed(&context_);
  EXPECT_THAT(translator_.calls, ElementsAre("CloseTable()", "CloseTable()", "OpenTable()"));
}

TEST_F(StartedTranslatorTest, EntryPointsAreLookedUpAnewForEachCall) {
  {
    // Placed over the running translator. It answers the first call with 13 and lets the second,
    // for which it has no answer, go on to the one below.
    test::ScriptedTranslator in_front(&context_);
    in_front.answers["SelectApps"] = {13};
    EXPECT_EQ(NumberOf(ZRX_dSelectApps(&context_, 1, 1)), 13);
    EXPECT_EQ(NumberOf(ZRX_dSelectApps(&context_, 2, 2)), 0);
    EXPECT_EQ(in_front.calls.size(), 2u);
  }
  EXPECT_EQ(NumberOf(ZRX_dSelectApps(&context_, 3, 3)), 0);
  // The call with 1, 1 is absent because in_front answered it. An address kept from the start-up
  // would have bypassed in_front altogether.
  EXPECT_THAT(translator_.calls, ElementsAre("SelectApps(2, 2)", "SelectApps(3, 3)"));
}

}  // namespace
}  // namespace zrbond
