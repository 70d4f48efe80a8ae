#include "platform/compound_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/log/options.h"
#include "support/engine_fixture/engine_fixture.h"

namespace zrbond::test {
namespace {

using LifecycleTest = UnopenedEngineFixture;

TEST_F(LifecycleTest, StartsTheTranslatorAndHandsItTheLanguageAndTheRequestCallback) {
  const std::string path = folder_.Path("not there yet");
  ASSERT_EQ(engine_->Initialize(u"work", platform::Utf8ToUtf16(path).c_str(), 1031), SE_S_ENGINE_CODE_112);
  EXPECT_TRUE(platform::IsFolder(path + "/work.cfg"));
  const std::string library_folder = engine_->configuration().GetModuleFolder();
  EXPECT_THAT(translator_.calls, testing::ElementsAre("StartUpEnterprise(\"" + library_folder +
                                                      "\", 0, \"work\", 1, 1, \"" + path + "\")"));
  EXPECT_EQ(+engine_->context().session->language_id, 1031);
  EXPECT_EQ(+engine_->context().session->request_callback, &TranslatorRequestCallback);

  // The default language leaves the session's own.
  ASSERT_EQ(engine_->Shutdown(), kOk);
  ASSERT_EQ(engine_->Initialize(nullptr, nullptr, kDefaultLanguageId), SE_S_ENGINE_CODE_112);
  EXPECT_TRUE(modules_.Has("ZRDATA.cfg"));
  uint16_t language = 0;
  EXPECT_EQ(engine_->GetLanguageId(&language), kOk);
  EXPECT_EQ(language, 1031);
}

TEST_F(LifecycleTest, ReportsItsNameAndPath) {
  int32_t size = 0;
  EXPECT_EQ(engine_->GetConfigurationName(nullptr, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 1);

  const std::u16string path =
      platform::Utf8ToUtf16(platform::JoinPath(folder_.Path("work"), "data"));  // holds the name
  ASSERT_EQ(engine_->Initialize(u"work", path.c_str(), kDefaultLanguageId), SE_S_ENGINE_CODE_112);
  EXPECT_EQ(GotText(*engine_, &ISyncEngine::GetConfigurationName), u"work");
  EXPECT_EQ(GotText(*engine_, &ISyncEngine::GetConfigurationFolder), path);
  size = 1000;
  EXPECT_EQ(engine_->GetConfigurationName(nullptr, &size), SE_E_NULL_POINTER);
  EXPECT_EQ(engine_->GetConfigurationFolder(nullptr, &size), kOk);
  EXPECT_EQ(size, static_cast<int32_t>(path.size()) + 1);
}

TEST_F(LifecycleTest, RefusesOperationsOutsideInitializeAndShutdown) {
  const auto expect_refusals = [&] {
    const Guid* const desk = &kDesk.class_id;
    RecordingCallback callback(0);
    Owned<ISectionData> data;
    Owned<IConnectorList> connectors;
    uint32_t number = 0;
    for (const Result result : {
             engine_->Shutdown(),
             engine_->UpdateTables(nullptr, &standin::kSampleCategories),
             engine_->SetMainSystem(desk),
             engine_->GetSectionCount(&number),
             engine_->GetSectionData(0, Out(data), nullptr),
             engine_->SetSectionConnector(0, desk),
             engine_->GetConnectorList(Out(connectors)),
             engine_->SetSyncOptions(0, 0, 0, 0, nullptr),
             engine_->BeginConnectorSession(desk, kRoleOptions),
             engine_->QueryUserFlags(desk, &number),
             engine_->ValidateConfiguration(desk),
             engine_->RegisterSyncCallback(&callback),
             engine_->SetParameter(nullptr, u"name", u"value"),
             engine_->Synchronize(0, nullptr),
             engine_->SynchronizeAll(nullptr),
         }) {
      EXPECT_EQ(result, SE_E_NOT_INITIALIZED);
    }
  };
  expect_refusals();
  OpenWithDesk();
  ASSERT_EQ(engine_->Shutdown(), kOk);
  translator_.calls.clear();
  expect_refusals();
  EXPECT_THAT(translator_.calls, testing::IsEmpty());
}

TEST_F(LifecycleTest, HoldsOneConfigurationAloneUntilItShutsDown) {
  OpenWithDesk();
  const Owned<CSyncEngineImpl> other = NewEngine();
  for (const std::u16string& spelling :
       {folder_.WidePath(), folder_.WidePath() + u"/.", folder_.WidePath() + u"/x/.."}) {
    EXPECT_EQ(other->Initialize(u"TEST", spelling.c_str(), kDefaultLanguageId), SE_E_CONFIGURATION_IN_USE);
  }

  EXPECT_EQ(engine_->Initialize(u"second", folder_.WidePath().c_str(), 1031), SE_E_CONFIGURATION_IN_USE);
  EXPECT_FALSE(folder_.Has("second.cfg"));
  uint16_t language = 0;
  EXPECT_EQ(engine_->GetLanguageId(&language), kOk);
  EXPECT_EQ(language, kDefaultLanguageId);
  Pair(kAddresses);

  ASSERT_EQ(engine_->Shutdown(), kOk);
  ASSERT_EQ(other->Initialize(u"test", folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
  EXPECT_EQ(other->Shutdown(), kOk);
}

TEST_F(LifecycleTest, AFailedInitializeLeavesNothingRunningOrLocked) {
  OpenWithDesk();
  ASSERT_EQ(engine_->Shutdown(), kOk);
  const auto expect_failure = [&](Result failure, const std::function<void()>& mend) {
    EXPECT_EQ(Initialize(), failure);
    EXPECT_EQ(+engine_->context().module, nullptr);
    EXPECT_EQ(engine_->main_system(), nullptr);
    mend();
    const Owned<CSyncEngineImpl> other = NewEngine();
    EXPECT_EQ(other->Initialize(u"test", folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
    EXPECT_EQ(other->Shutdown(), kOk);
  };

  ASSERT_EQ(platform::RenameFile(modules_.Path("VqKDLog.dll"), modules_.Path("away")), platform::Error::kOk);
  expect_failure(SE_E_LOGGING_DLL_NOT_LOADED, [&] {
    EXPECT_EQ(platform::RenameFile(modules_.Path("away"), modules_.Path("VqKDLog.dll")), platform::Error::kOk);
  });

  translator_.answers["StartUpEnterprise"] = {7};
  expect_failure(SE_E_FILE_ACCESS, [] {});

  // The last thing that it does, with the translator already holding the tables.
  platform::CompoundFile parameters;
  ASSERT_EQ(parameters.Open(ConfigurationFile("ProdInfo.cfg"), platform::StorageAccess::kReadWrite), kOk);
  expect_failure(platform::kStorageShareViolation, [&] { EXPECT_EQ(parameters.Close(), kOk); });
}

TEST_F(LifecycleTest, RefusesFoldersThatItCannotHave) {
  folder_.Write("file", "");
  EXPECT_EQ(engine_->Initialize(u"test", (folder_.WidePath() + u"/file/below").c_str(), kDefaultLanguageId),
            SE_E_CREATE_FOLDER_FAILED);
  EXPECT_EQ(engine_->Initialize(u"test", u"", kDefaultLanguageId), SE_E_CREATE_FOLDER_FAILED);
  // Short enough in characters, but not in bytes.
  EXPECT_EQ(engine_->Initialize(std::u16string(85, u'€').c_str(), folder_.WidePath().c_str(), kDefaultLanguageId),
            SE_E_BAD_CONFIGURATION_NAME);
  // Each of these would put the files outside the folder, or where the name does not say.
  const std::u16string inside = folder_.WidePath() + u"/inside";
  for (const Char* name :
       {u"../escape", u"a/b", u"a\\b", u"line\nbreak", u"CON", u"a:b*?", u"lone \xD800", u"..", u"dot.", u"blank "}) {
    EXPECT_EQ(engine_->Initialize(name, inside.c_str(), kDefaultLanguageId), SE_E_BAD_CONFIGURATION_NAME);
  }
  EXPECT_THAT(folder_.List(), testing::ElementsAre("file"));
  EXPECT_EQ(+engine_->context().module, nullptr);
}

TEST_F(LifecycleTest, StaysInitializedWhileATranslatorSessionIsOpen) {
  OpenWithDesk();
  engine_->context().state |= kTranslatorStateSessionOpen;
  EXPECT_EQ(engine_->Shutdown(), MakeResult(0x80040026));
  engine_->context().state &= ~kTranslatorStateSessionOpen;
  Pair(kAddresses);
}

TEST_F(LifecycleTest, ReleaseShutsDownASessionThatIsStillInitialized) {
  OpenWithDesk();
  ASSERT_EQ(engine_->BeginConnectorSession(&kDesk.class_id, kRoleOptions), kOk);
  engine_.reset();
  EXPECT_EQ(translator_.calls.back(), "ShutDown()");
  engine_ = NewEngine();
  ASSERT_EQ(Initialize(), kOk);

  // A translator session that is still open would make Shutdown refuse.
  engine_->context().state |= kTranslatorStateSessionOpen;
  translator_.hooks["EndSession"] = [](TranslatorContext& context) { context.state &= ~kTranslatorStateSessionOpen; };
  translator_.calls.clear();
  engine_.reset();
  EXPECT_THAT(translator_.calls, testing::ElementsAre("EndSession()", "ShutDown()"));
  engine_ = NewEngine();
  EXPECT_EQ(Initialize(), kOk);
}

TEST_F(LifecycleTest, ObjectsThatWereHandedOutEndWithTheSession) {
  OpenWithDesk();
  MakeMailFolder("desk", "Inbox");
  MakeMailFolder("phone", "Inbox");
  Pair(kMail);
  Owned<IConnectorList> connectors;
  Owned<IConnectorInfo> connector;
  Owned<IFolderMap> folder_map;
  Owned<IFieldMap> field_map;
  Owned<IFolderList> folders;
  ASSERT_EQ(engine_->GetConnectorList(Out(connectors)), kOk);
  ASSERT_EQ(connectors->GetItem(0, Out(connector)), kOk);
  ASSERT_EQ(engine_->GetFolderMap(kMail, Out(folder_map)), kOk);
  ASSERT_EQ(engine_->GetFieldMap(kMail, Out(field_map)), kOk);
  ASSERT_EQ(engine_->BeginConnectorSession(&kDesk.class_id, kRoleFolders), kOk);
  ASSERT_EQ(engine_->GetFolderList(&kDesk.class_id, kSectionTypeEmail, 0, Out(folders)), kOk);

  const auto expect_invalid = [&] {
    int32_t number = 0;
    uint32_t enabled = 0;
    EXPECT_EQ(connectors->GetCount(&number), SE_E_INVALID_OBJECT_STATE);
    EXPECT_EQ(connector->IsEnabled(&enabled), SE_E_INVALID_OBJECT_STATE);
    EXPECT_EQ(folder_map->HasMappings(&number), SE_E_INVALID_OBJECT_STATE);
    EXPECT_EQ(field_map->IsComplete(&number), SE_E_INVALID_OBJECT_STATE);
    EXPECT_EQ(folders->GetCount(&number), SE_E_INVALID_OBJECT_STATE);
  };
  Reopen();
  expect_invalid();
  Owned<IConnectorList> fresh;
  ASSERT_EQ(engine_->GetConnectorList(Out(fresh)), kOk);
  int32_t count = 0;
  EXPECT_EQ(fresh->GetCount(&count), kOk);
  EXPECT_EQ(count, 3);

  ASSERT_EQ(engine_->Shutdown(), kOk);
  engine_.reset();
  expect_invalid();
}

TEST_F(LifecycleTest, TraceSettingsLiveInTheOptionFileAndKeepOtherFlags) {
  ZRUTSetConfigInt("ZRWIN", "ZRTRflags", 0x11);
  ASSERT_EQ(engine_->SetTraceSettings(1, 0, 3, 740), kOk);
  EXPECT_EQ(ZRUTGetConfigInt("ZRWIN", "ZRTRflags", -1), 0x4001);
  EXPECT_EQ(ZRUTGetConfigInt("ZRWIN", "ZRLOGverbosity", -1), 3);
  EXPECT_EQ(ZRUTGetConfigInt("ZRWIN", "TifLog", -1), 3);

  ZRUTSetConfigInt("ZRWIN", "TifLog", 5);
  uint32_t trace = 0;
  uint32_t detail = 1;
  int32_t log = 0;
  int32_t translator = 0;
  ASSERT_EQ(engine_->GetTraceSettings(&trace, &detail, &log, &translator), kOk);
  EXPECT_EQ(std::tuple(trace, detail, log, translator), std::tuple(1u, 0u, 5, 740));
  EXPECT_EQ(engine_->GetTraceSettings(&trace, &detail, &log, nullptr), SE_E_NULL_POINTER);
}

}  // namespace
}  // namespace zrbond::test
