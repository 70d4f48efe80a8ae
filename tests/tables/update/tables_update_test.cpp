#include "tables/update/tables_update.h"

#include <gmock/gmock.h>

#include "peers/query_tables.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "support/captured_log/captured_log.h"
#include "support/sample_tables/sample_tables.h"
#include "support/scripted_host/scripted_host.h"
#include "tables/formats/read_fixture.h"
#include "tables/update/connector_tables.h"
#include "tables/update/connector_text.h"
#include "tables/update/update_errors.h"
#include "tables/update/update_fixture.h"

namespace zrbond::test {
namespace {

using standin::kDesk;
using standin::kPhone;
using standin::kTablet;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class TablesUpdate : public UpdateFixture {
 protected:
  // Renames a system in the tables file, where the name lasts only until the connector is read again.
  void RenameSystem(int id, std::string_view name) {
    TableDatabase tables;
    ASSERT_EQ(ZRTBOpen(tables, tables_path_, kTablesReadWrite), kTableOk);
    System system = SystemOf(tables, id);
    SetFixedText(system.head.SysName, name);
    ASSERT_EQ(ZRTBWriteSystem(tables, id, system), kTableOk);
    ASSERT_EQ(ZRTBClose(tables), kTableOk);
  }

  TableError UpdateOne(const Guid& class_id, const std::string& module_folder,
                       const CConnectorReady& ready = {1, "", ""}) {
    std::string tracked_file;
    return UpdateSystemFromConnector(tables_path_, standin::kSampleCategories, ready, module_folder, &tracked_file,
                                     class_id);
  }
};

TEST_F(TablesUpdate, ReadsEveryConnectorOnceFromAnEmptyFolder) {
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(progress_, ElementsAre(1000, 1001, 1001, 1001));
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet"));
  EXPECT_EQ(ListCount(), 12U);

  const std::string archive = configuration_.Read("Tables.caf");
  for (const auto& connector : standin::kSampleConnectors) RenameSystem(connector.system_id, "Not read");
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(progress_, ElementsAre(1000));
  EXPECT_THAT(SystemNames(), ElementsAre("Not read", "Not read", "Not read"));
  EXPECT_EQ(configuration_.Read("Tables.caf"), archive);
}

TEST_F(TablesUpdate, DeletedTablesAreRebuiltDespiteTheirArchive) {
  ASSERT_EQ(Update(), kTableOk);
  const std::string archive = configuration_.Read("Tables.caf");
  ASSERT_EQ(platform::RemoveFile(tables_path_), platform::Error::kOk);
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet"));
  EXPECT_EQ(configuration_.Read("Tables.caf"), archive);
}

TEST_F(TablesUpdate, InterruptedCompactionCostsNoMap) {
  ASSERT_EQ(Update(), kTableOk);
  PairDeskWith(kPhone);
  const Pairs pairs = DeskToPhoneAddresses();
  ASSERT_EQ(platform::RenameFile(tables_path_, configuration_.Path("Tables.OLD")), platform::Error::kOk);
  {
    platform::File backup_in_use;
    ASSERT_EQ(backup_in_use.Open(configuration_.Path("Tables.OLD"), platform::OpenMode::kRead), platform::Error::kOk);
    EXPECT_EQ(Update(), kTablesFileNotOpened);
  }
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_EQ(DeskToPhoneAddresses(), pairs);
}

TEST_F(TablesUpdate, SampleConnectorsPairCompletely) {
  MakeSampleTables(configuration_.path());
  PairDeskWith(kPhone);
  PairDeskWith(kTablet);

  EXPECT_EQ(DeskToPhoneAddresses(), (Pairs{{"First Name", "Given Name"},
                                           {"Last Name", "Surname"},
                                           {"Company", "Organization"},
                                           {"Mobile Phone", "Cell"},
                                           {"Business Phone", "Office"},
                                           {"E-mail", "Mail"},
                                           {"Birthday", "Date of Birth"},
                                           {"Customer Number", "Account"},
                                           {"Category", "Group"},
                                           {"Private", "Hidden"},
                                           {"Notes", "Memo"}}));
  for (const standin::SampleConnector& partner : {kPhone, kTablet}) {
    EXPECT_THAT(DeskPairs(kDesk.sections.addresses, partner, partner.sections.addresses), SizeIs(11));
    EXPECT_THAT(DeskPairs(kDesk.sections.appointments, partner, partner.sections.appointments), SizeIs(9));
    EXPECT_THAT(DeskPairs(kDesk.sections.todos, partner, partner.sections.todos), SizeIs(5));
    EXPECT_THAT(DeskPairs(kDesk.sections.mail, partner, partner.sections.mail), SizeIs(9));
  }
}

TEST_F(TablesUpdate, ChangedConnectorIsMergedAgainAndItsMapsFollow) {
  ASSERT_EQ(Update(), kTableOk);
  PairDeskWith(kPhone);
  Pairs expected = DeskToPhoneAddresses();
  RenameSystem(kDesk.system_id, "Not read");

  // The first two fields change places, and one of them its name.
  Change(kPhone,
         "1,\"Surname\",\"Surname\",1,A,64,0,,,0X40800,-1,21020\r\n"
         "FIELD=2,\"GivenName\",\"Given Name\",1,A,64,0,,,0X40000,-1,21035",
         "1,Given,Given,1,A,64,0,,,0X40000,-1,21035\r\n"
         "FIELD=2,Surname,Surname,1,A,64,0,,,0X40800,-1,21020");
  ASSERT_EQ(Update(), kTableOk);

  expected["First Name"] = "Given";
  EXPECT_EQ(DeskToPhoneAddresses(), expected);
  EXPECT_THAT(progress_, ElementsAre(1000));
  EXPECT_THAT(SystemNames(), ElementsAre("Not read", "Phone", "Tablet"));
  EXPECT_EQ(ListCount(), 12U);
}

TEST_F(TablesUpdate, RemovedConnectorGoesWithItsListsMapsAndArchiveLine) {
  ASSERT_EQ(Update(), kTableOk);
  PairDeskWith(kPhone);
  PairDeskWith(kTablet);
  ASSERT_EQ(standin::UnregisterConnector(kPhone.class_id), platform::Error::kOk);
  ASSERT_EQ(Update(), kTableOk);

  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Tablet"));
  EXPECT_EQ(ListCount(), 8U);
  EXPECT_THAT(DeskToPhoneAddresses(), IsEmpty());
  EXPECT_THAT(DeskPairs(kDesk.sections.todos, kTablet, kTablet.sections.todos), SizeIs(5));
  EXPECT_THAT(configuration_.Read("Tables.caf"), Not(HasSubstr(kPhone.class_text)));
}

TEST_F(TablesUpdate, NarrowerMaskRemovesASystemUntilItsConnectorChanges) {
  Install(kAlpha, "alpha.txt", ConnectorText({{.id = 9, .name = "Alpha", .product_flags = 0x2}}), 1);
  ASSERT_EQ(Update({1, {0x3}}), kTableOk);
  ASSERT_EQ(Update({0, {}}), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet", "Alpha"));

  ASSERT_EQ(Update({1, {0x2}}), kTableOk);
  ASSERT_EQ(Update({1, {0x3}}), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Alpha"));
}

TEST_F(TablesUpdate, ReadsTheResourceOfAModuleAtALongPath) {
  const std::string file_name = "\xE2\x82\xAC" + std::string(110, 'm') + ".dll";
  Install(kAlpha, file_name, TableModule(ConnectorText({{.id = 2, .name = "Alpha", .lists = {0}}})));
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet", "Alpha"));
}

TEST_F(TablesUpdate, ReadsTheResourceOfAModuleThatAWindowsToolchainBuilt) {
  const std::string module = standin::SampleModulePath();
  if (!platform::PathExists(module)) GTEST_SKIP() << "The build made no " << module;
  Install(kDesk.class_id, "desk.dll", ReadFileText(module));
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet"));
  EXPECT_EQ(ListCount(), 12U);
}

TEST_F(TablesUpdate, WithoutAUsableHostModuleOnlyResourcesAreRead) {
  const CapturedLog log;
  Install(kAlpha, "alpha.dll", TableModule(ConnectorText({{.id = 2, .name = "Alpha"}})));
  EXPECT_EQ(UpdateOne(kAlpha, connectors_.path()), kTableOk);
  EXPECT_THAT(log.Text(), HasSubstr("Failed to load the SDK for QueryTables purposes."));

  const ScriptedHost host(connectors_.path(), HostEntryPoints::kNone);
  EXPECT_EQ(UpdateOne(kDesk.class_id, connectors_.path()), kTableBadHeader);
  EXPECT_THAT(log.Text(), HasSubstr("Failed to find the ZRQueryTables SDK entry point."));
  EXPECT_THAT(log.Text(), HasSubstr("desk.txt table could not be read"));
  EXPECT_THAT(SystemNames(), ElementsAre("Alpha"));
}

TEST_F(TablesUpdate, HostModuleGetsTheParametersAndItsRefusalIsFinal) {
  Install(kAlpha, "alpha.dll", TableModule(ConnectorText({{.id = 2, .name = "Alpha"}})));
  ScriptedHost host(connectors_.path());
  QueryTablesRequest received{};
  host.On(kZRQueryTables, [&](QueryTablesRequest* request) {
    received = *request;
    request->text = static_cast<char*>(platform::AllocateHeap(1));  // to be freed all the same
    return kConnectorNotReady;
  });
  CConnectorReady ready(7, std::string(2000, 'f'), "Name");
  ready.SetLanguageId(1031);

  EXPECT_EQ(UpdateOne(kAlpha, connectors_.path(), ready), TableErrorFromConnectorHost(4151));  // the host's refusal
  EXPECT_THAT(SystemNames(), IsEmpty());
  EXPECT_EQ(+received.version, 1U);
  EXPECT_EQ(Guid(received.class_id), kAlpha);
  EXPECT_EQ(+received.flag, 1);
  EXPECT_EQ(+received.language_id, 1031);
  EXPECT_EQ(FixedText(received.configuration_folder), std::string(1559, 'f'));
  EXPECT_STREQ(received.configuration_name, "Name");
}

TEST_F(TablesUpdate, WatchesTheFileThatTheHostModuleNames) {
  const std::string tracked = connectors_.Write("alpha tables.txt", ConnectorText({{.id = 9, .name = "Alpha"}}));
  Install(kAlpha, "alpha.dll", "a module");
  registry_.Set(R"(CLSID\{A1FA0000-0000-4000-8000-0000000000AB}\Tables)", "", tracked);
  ASSERT_EQ(Update(), kTableOk);

  RenameSystem(9, "Not read");
  connectors_.Write("alpha.dll", "another module");
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), Contains("Not read"));

  WriteFileText(tracked, ReadFileText(tracked) + "# changed\r\n");
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), Contains("Alpha"));
}

TEST_F(TablesUpdate, BrokenConnectorIsLoggedAndLeftAsItWasWhileTheOthersAreMerged) {
  const CapturedLog log;
  Change(kDesk, "TYPE=MAPS", "TYPE=BROKEN");
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Phone", "Tablet"));
  EXPECT_THAT(log.Text(), HasSubstr("Tables.ztb could not be read from memory"));
  EXPECT_THAT(log.Text(), HasSubstr("Load System Failed - " + std::string(kDesk.class_text)));

  Change(kDesk, "", "");
  ASSERT_EQ(Update(), kTableOk);
  PairDeskWith(kPhone);
  const Pairs pairs = DeskToPhoneAddresses();
  Change(kPhone, "FIELD=2,", "FIELD=22,");
  Change(kTablet, "\"Tablet\"", "Slate");
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Slate"));
  EXPECT_EQ(DeskToPhoneAddresses(), pairs);
}

TEST_F(TablesUpdate, MergeThatFailsHalfWayIsUndone) {
  Install(kAlpha, "alpha.txt", ConnectorText({{.id = 8, .name = "Alpha", .lists = {999}}}));
  ASSERT_EQ(Update(), kTableOk);
  const std::string before = ReadFileText(tables_path_);

  // Its first system goes in; the list of the second finds no free number.
  Install(kBeta, "beta.txt",
          ConnectorText({{.id = 9, .name = "One", .connector = kBeta, .lists = {0}},
                         {.id = 10, .name = "Two", .connector = kBeta, .lists = {999}}}));
  EXPECT_EQ(UpdateOne(kBeta, BuiltFile("")), kTableIdConflict);
  EXPECT_TRUE(ReadFileText(tables_path_) == before);
}

// One update keeps the tables open for all connectors, so a merge that fails halfway must cost those before it
// nothing, in the tables or in the archive.
TEST_F(TablesUpdate, MergeThatFailsHalfWayAmongOthersCostsThemNothing) {
  const CapturedLog log;
  Install(kAlpha, "alpha.txt", ConnectorText({{.id = 8, .name = "Alpha", .lists = {999}}}));
  Install(kBeta, "beta.txt",
          ConnectorText({{.id = 9, .name = "One", .connector = kBeta, .lists = {0}},
                         {.id = 10, .name = "Two", .connector = kBeta, .lists = {999}}}));
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet", "Alpha"));
  EXPECT_THAT(log.Text(), HasSubstr("Load System Failed - " + platform::GuidToText(kBeta)));

  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(progress_, ElementsAre(1000, 1001));
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet", "Alpha"));
}

TEST_F(TablesUpdate, CleanupKeepsSystemsWithoutAClassAndBoundsAnUnendedOne) {
  ASSERT_EQ(Update(), kTableOk);
  System classless;
  SetFixedText(classless.head.SysName, "Classless");
  System unended;
  SetFixedText(unended.head.SysName, "Unended");
  unended.head.ProductFlag[0] = 0x1;
  std::ranges::fill(unended.head.extra_text1, 'c');
  SetFixedText(unended.head.extra_text2, "beyond");
  registry_.AddKey("CLSID\\" + std::string(40, 'c'));
  TableDatabase tables;
  ASSERT_EQ(ZRTBOpen(tables, tables_path_, kTablesReadWrite), kTableOk);
  ASSERT_EQ(ZRTBAddSystem(tables, 20, classless), kTableOk);
  ASSERT_EQ(ZRTBAddSystem(tables, 21, unended), kTableOk);
  ASSERT_EQ(ZRTBClose(tables), kTableOk);

  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet", "Classless", "Unended"));
}

TEST_F(TablesUpdate, BadArgumentsChangeNothing) {
  ASSERT_EQ(Update(), kTableOk);
  const std::string archive = configuration_.Read("Tables.caf");
  const CConnectorReady ready(1, "", "");
  EXPECT_EQ(UpdateTablesFromConnectors(nullptr, nullptr, &ready, tables_path_, nullptr), kUpdateNullArgument);
  EXPECT_EQ(Update({0xFFFFFFFF, {}}), kUpdateOutOfMemory);
  EXPECT_EQ(configuration_.Read("Tables.caf"), archive);
  EXPECT_THAT(SystemNames(), SizeIs(3));

  for (const char* name : {"tables.CaF", "decaf", "tables.tmp", "tables.Old"}) {
    tables_path_ = connectors_.Write(name, "mine");
    EXPECT_EQ(Update(), kUpdateBadTablesPath) << name;
    EXPECT_EQ(connectors_.Read(name), "mine");
  }
}

TEST_F(TablesUpdate, TablesThatDoNotOpenAreReportedAndNotReplaced) {
  WriteFileText(tables_path_, std::string(200, 'x'));
  EXPECT_EQ(Update(), kTableBadHeader);
  EXPECT_EQ(ReadFileText(tables_path_), std::string(200, 'x'));
  EXPECT_EQ(configuration_.Read("Tables.caf"), "");
}

}  // namespace
}  // namespace zrbond::test
