/*
 * Checks how sessions with a connector's module are opened, counted, looked up and closed, with a
 * scripted host answering in place of a real module. The fixture's helpers begin, end and find
 * sessions of one fixed connector, and Find leaves what it found in link_ for the test to read. A
 * test scripts the host before it begins a session, because a repeated begin of an open connector
 * and kind raises a count without asking the host. The closing test leaves the fixture aside and
 * builds configurations whose host lacks entry points.
 */
#include "connectors/sessions/session_manager.h"

#include <gmock/gmock.h>

#include "bridge/translator.h"
#include "runtime/profile/profile.h"
#include "support/connectors_fixture/open_configuration.h"
#include "support/scripted_translator/scripted_translator.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using standin::kTablet;
using testing::ElementsAre;

constexpr const Guid* kConnector = &kPhone.class_id;

// The helpers fix the connector so that a test varies just the kind. Tests that need another id,
// such as the tablet's or an unknown one, call sessions() directly.
class SessionManagerTest : public ConnectorsFixture {
 protected:
  [[nodiscard]] Result Begin(ConnectorKind kind) { return sessions().BeginSession(kConnector, kind); }
  [[nodiscard]] Result End(ConnectorKind kind) { return sessions().EndSession(kConnector, kind); }
  [[nodiscard]] Result Find(ConnectorKind kind) { return sessions().GetSession(kConnector, kind, &link_); }

  // Result and text are captured by copy because the handler stays installed after this call
  // returns.
  [[nodiscard]] Result BeginWithReportedError(Result result, const char* text) {
    host().On(kZRBeginSession, [=](ConnectorSessionRequest* request, ConnectorSessionBlock*) {
      return ReportError(&request->error, result, text);
    });
    return Begin(kRoleUsers);
  }

  ConnectorLink link_;
};

TEST_F(SessionManagerTest, TellsTheModuleAboutTheConfigurationAndTheConnector) {
  // Both values must be in the context before the session begins, since the handler below expects
  // to find them in the request.
  context().run_flags = 0x08000000;
  context().session->language_id = 1031;
  host().On(kZRBeginSession, [&](ConnectorSessionRequest* request, ConnectorSessionBlock* block) {
    // The request lies inside the block, so the two arguments lead to the same memory.
    EXPECT_EQ(request, &block->request);
    EXPECT_EQ(FixedText(request->configuration_name), kName);
    EXPECT_EQ(FixedText(request->configuration_folder), folder().path());
    EXPECT_EQ(request->profile->path.view(), configuration().GetProfilePath());
    EXPECT_EQ(FixedText(request->system->XlateName), "ZRSDK");
    // The section records follow the system record directly: system + 1 is the first of them, and
    // index 3 is the fourth.
    EXPECT_EQ(FixedText(reinterpret_cast<SectionRecord*>(request->system + 1)[3].Name), "Messages");
    // The kind is carried twice, in the request and in the block, and the two must agree.
    EXPECT_THAT((std::vector<int64_t>{request->run_flags, request->language_id, request->kind, block->kind,
                                      request->one_4739, request->one_4753}),
                ElementsAre(0x08000000, 1031, kRoleUsers, kRoleUsers, 1, 1));
    EXPECT_TRUE(request->request_callback == RequestCallback && request->context == &context());
    // The module chooses the session number, and Find has to hand back the same 77.
    block->session = 77;
    return 0;
  });

  ASSERT_EQ(Begin(kRoleUsers), kOk);
  ASSERT_EQ(Find(kRoleUsers), kOk);
  EXPECT_EQ(link_.session, 77u);
}

TEST_F(SessionManagerTest, CountsTheUsesOfEachConnectorAndKind) {
  ASSERT_EQ(Begin(kRoleOptions), kOk);
  // This begin raises the count of the options session to 2, so the host has still been asked
  // once.
  ASSERT_EQ(Begin(kRoleOptions), kOk);
  EXPECT_EQ(host().CallCount(kZRBeginSession), 1);
  ASSERT_EQ(Begin(kRoleUsers), kOk);
  EXPECT_EQ(sessions().GetSession(&kTablet.class_id, kRoleOptions, &link_), SE_E_NO_CONNECTOR_SESSION);

  host().Answer(kZREndSession, kConnectorNotReady);  // the answer does not count
  // The count goes from 2 to 1 here and the host hears nothing. The next end closes the session,
  // and the one after that finds none.
  EXPECT_EQ(End(kRoleOptions), kOk);
  EXPECT_EQ(host().CallCount(kZREndSession), 0);
  EXPECT_EQ(End(kRoleOptions), kOk);
  EXPECT_EQ(End(kRoleOptions), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(Find(kRoleOptions), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(Find(kRoleUsers), kOk);

  DestroyEngine();
  // One end call is expected over the whole test, although the users session was still open when
  // the engine was destroyed.
  EXPECT_EQ(host().CallCount(kZREndSession), 1);
}

TEST_F(SessionManagerTest, HasTheTablesClosedOnceToReadTheConnectorsSystem) {
  const ScriptedTranslator translator(&context());
  ASSERT_EQ(Begin(kRoleOptions), kOk);
  ASSERT_EQ(Begin(kRoleUsers), kOk);
  // Two sessions of different kinds produce one close and reopen, so the second begin must manage
  // without touching the tables.
  EXPECT_THAT(translator.calls, ElementsAre("CloseTable()", "OpenTable()"));
}

TEST_F(SessionManagerTest, AccessorsLiveAsLongAsTheSessionOfTheirKind) {
  CSessionUtilityHolder* holder = nullptr;
  EXPECT_EQ(sessions().GetUtilityHolder(kConnector, &holder), SE_E_NO_CONNECTOR_SESSION);
  ASSERT_EQ(Begin(kRoleFolders), kOk);
  ASSERT_EQ(sessions().GetUtilityHolder(kConnector, &holder), kOk);

  const CFieldAccessor* fields = nullptr;
  const CConnectorInfoAccessor* info = nullptr;
  // A holder exists as soon as one session does, but each accessor needs its own kind: with just
  // the folders session open, fields and info are refused.
  EXPECT_EQ(holder->GetFieldAccessor(3, 0, &fields), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(holder->GetInfoAccessor(&info), SE_E_NO_CONNECTOR_SESSION);
  // Weak pointers leave the ownership with the session, which lets the test see the accessor die.
  std::weak_ptr<const CFolderAccessor> first, same, other;
  ASSERT_EQ(holder->GetFolderAccessor(7, 0, &first), kOk);
  // The second number is part of the key: 7 with 0 and 7 with 1 are different accessors, while a
  // repeated 7 with 0 gives the first again.
  ASSERT_EQ(holder->GetFolderAccessor(7, 1, &other), kOk);
  ASSERT_EQ(holder->GetFolderAccessor(7, 0, &same), kOk);
  EXPECT_EQ(first.lock(), same.lock());
  EXPECT_NE(first.lock(), other.lock());

  ASSERT_EQ(End(kRoleFolders), kOk);
  EXPECT_TRUE(first.expired());
  // The holder itself must survive the end of the session, because it is asked again here.
  EXPECT_EQ(holder->GetFolderAccessor(7, 0, &first), SE_E_NO_CONNECTOR_SESSION);
}

TEST_F(SessionManagerTest, ARefusalLeavesNoSessionWhateverItsCode) {
  // Each pass relies on the refusal before it having left no session, as otherwise the begin would
  // raise a count and never see the new answer.
  for (const int32_t answer : {1, kConnectorCancelled, kConnectorNotReady, 4260}) {
    host().Answer(kZRBeginSession, answer);
    EXPECT_EQ(Begin(kRoleUsers), SE_E_NO_CONNECTOR_SESSION) << answer;
    EXPECT_EQ(Find(kRoleUsers), SE_E_NO_CONNECTOR_SESSION);
  }
  host().Forget(kZRBeginSession);
  EXPECT_EQ(Begin(kRoleUsers), kOk);
}

TEST_F(SessionManagerTest, AReportedErrorGivesItsResultAndItsTextIsKeptUntilTheNext) {
  EXPECT_EQ(BeginWithReportedError(SE_E_FILE_ACCESS, "first"), SE_E_FILE_ACCESS);
  // This code is replaced by the general result for reported errors, while file access and
  // cancellation come through unchanged.
  EXPECT_EQ(BeginWithReportedError(MakeResult(0x8004108E), "second"), SE_E_CONNECTOR_ERROR_REPORTED);
  // A report without text leaves the earlier text in place, so "second" is still there afterwards.
  EXPECT_EQ(BeginWithReportedError(SE_E_CANCELLED, nullptr), SE_E_CANCELLED);
  EXPECT_STREQ(context().error_text, "second");

  Shutdown();
  EXPECT_TRUE(context().error_text_handle == nullptr);
}

TEST_F(SessionManagerTest, NeedsAnInitializedConfigurationWhoseTablesHoldTheConnector) {
  const Guid unknown = {1, 2, 3, {}};
  CSessionUtilityHolder* holder = nullptr;
  EXPECT_EQ(sessions().BeginSession(&unknown, kRoleUsers), SE_E_CONNECTOR_MISMATCH);
  EXPECT_EQ(sessions().GetUtilityHolder(&unknown, &holder), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(sessions().BeginSession(nullptr, kRoleUsers), E_FAIL);

  const platform::GlobalHandle tables = tables_handle();
  // Just the pointer is taken away. The handle is kept aside and put back, so the next begin works
  // with the same tables.
  context().tables = nullptr;
  EXPECT_EQ(Begin(kRoleUsers), SE_E_CODE_15069);
  context().tables = tables;
  ASSERT_EQ(Begin(kRoleUsers), kOk);

  Shutdown();
  EXPECT_EQ(Begin(kRoleUsers), SE_E_NOT_INITIALIZED);
  EXPECT_EQ(End(kRoleUsers), E_FAIL);
  EXPECT_EQ(Find(kRoleUsers), E_FAIL);
  EXPECT_EQ(sessions().GetUtilityHolder(kConnector, &holder), SE_E_NO_CONNECTOR_SESSION);
}

TEST_F(SessionManagerTest, ASessionOfAnotherConfigurationIsNotReused) {
  ASSERT_EQ(Begin(kRoleUsers), kOk);
  Shutdown();
  Initialize("other");

  // Connector and kind are the same as before, but the session belonged to the earlier
  // configuration, so the lookup misses and the next begin asks the host a second time.
  EXPECT_EQ(Find(kRoleUsers), SE_E_NO_CONNECTOR_SESSION);
  ASSERT_EQ(Begin(kRoleUsers), kOk);
  EXPECT_EQ(host().CallCount(kZRBeginSession), 2);
}

TEST_F(SessionManagerTest, WithoutTheModuleTheConnectorIsNotReady) {
  const TempFolder empty;
  // This manager is built on an empty folder but opens the fixture's configuration, so the tables
  // are there and the module is not.
  CConfigurationMgr elsewhere(empty.path());
  Shutdown();
  ASSERT_EQ(elsewhere.Open(u"test", folder().WidePath().c_str()), kOk);
  elsewhere.SetInitialized(true);
  TranslatorContext* context = elsewhere.GetTranslatorContext();
  ASSERT_EQ(StartStandInTranslator(context, kName, folder()), TranslatorCode::kOk);

  EXPECT_EQ(CSessionManager(elsewhere, nullptr).BeginSession(kConnector, kRoleUsers), SE_E_CONNECTOR_NOT_READY);
  EXPECT_EQ(NumberOf(ZRX_dShutDown(context)), 0);
}

TEST(SessionEntryPointsTest, WithoutThemTheConnectorIsNotReady) {
  OpenConfiguration without_begin(HostEntryPoints::kNone);
  EXPECT_EQ(without_begin.sessions().BeginSession(kConnector, kRoleUsers), SE_E_CONNECTOR_NOT_READY);

  OpenConfiguration without_end(HostEntryPoints::kBeginSessionOnly);
  CSessionManager& sessions = without_end.sessions();
  ConnectorLink link;
  ASSERT_EQ(sessions.BeginSession(kConnector, kRoleUsers), kOk);
  // An end that cannot reach the module must not drop the session, which the lookup after it still
  // finds.
  EXPECT_EQ(sessions.EndSession(kConnector, kRoleUsers), SE_E_CONNECTOR_NOT_READY);
  EXPECT_EQ(sessions.GetSession(kConnector, kRoleUsers, &link), kOk);
}

}  // namespace
}  // namespace zrbond::test
