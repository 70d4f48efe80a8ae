/*
 * Checks what a configuration keeps from one session to the next and who may have it open. The
 * tests of stored settings make them through one session, end it with reset, and read them back
 * through a new one, because a configuration that is open cannot be opened a second time. What the
 * second session finds was therefore stored and not just remembered. The other tests cover a setup
 * that stopped halfway, two configurations open at once, and the three-way sessions.
 */
#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

constexpr int32_t kAddresses = kDesk.sections.addresses;

using ConfigurationTest = SystemFixture;

// An empty answer stands for a section without a partner, and also for one whose data could not be
// got.
std::u16string PartnerOf(ISyncEngine& session, int32_t section) {
  const Owned<ISectionData> data = SectionDataOf(session, section);
  return data ? GotText(*data, &ISectionData::GetSystemName) : u"";
}

// The index of the partner's field that Desk's company is mapped to, after unmapping it if asked to.
int32_t CompanyMapping(ISyncEngine& session, bool unmap) {
  constexpr int32_t kCompanyCode = 21000;
  Owned<IFieldMap> map;
  Owned<IConnectorFieldList> fields;
  Owned<IConnectorField> company;
  EXPECT_EQ(session.GetFieldMap(kAddresses, Out(map)), kOk);
  EXPECT_EQ(map->GetFieldListA(Out(fields)), kOk);
  EXPECT_EQ(fields->FindByMapCode(kCompanyCode, Out(company)), kOk);
  int32_t index = -1;
  // Read before any unmapping, so a caller that unmaps learns what the mapping was. An index of -1
  // means that the field is mapped to nothing.
  EXPECT_EQ(map->GetMappedIndex(company.get(), &index), kOk);
  if (!unmap) return index;
  int32_t saved = 0;
  EXPECT_EQ(map->UnmapField(company.get()), kOk);
  EXPECT_EQ(map->Save(&saved), kOk);
  EXPECT_EQ(saved, 1);
  return index;
}

TEST_F(ConfigurationTest, WhatIsSetUpInAnEmptyFolderIsFoundByTheNextSession) {
  EngineSession session = Create();
  ASSERT_EQ(session->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
  EditSection(*session, kAddresses, [](ISectionData& data) { return data.SetDirection(kSectionDirectionToPartner); });
  ASSERT_EQ(session->SetSectionFileName(&kPhone.class_id, kAddresses, u"Mein Telefon/Büro.txt"), kOk);
  EXPECT_GE(CompanyMapping(*session, /*unmap=*/true), 0);
  session.reset();

  session = Open();
  Guid main_system{};
  EXPECT_EQ(GotText(*session, &ISyncEngine::GetMainSystem, &main_system), u"Desk");
  EXPECT_EQ(main_system, kDesk.class_id);
  uint32_t count = 0;
  EXPECT_EQ(session->GetSectionCount(&count), kOk);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(PartnerOf(*session, kAddresses), u"Phone");
  EXPECT_EQ(PartnerOf(*session, kDesk.sections.todos), u"");
  EXPECT_EQ(DirectionOf(*session, kAddresses), kSectionDirectionToPartner);
  EXPECT_EQ(GotText(*session, &ISyncEngine::GetSectionFileName, &kPhone.class_id, kAddresses),
            u"Mein Telefon/Büro.txt");
  // The index was 0 or more before the unmapping, so -1 shows that the removal was stored.
  EXPECT_EQ(CompanyMapping(*session, /*unmap=*/false), -1);
}

TEST_F(ConfigurationTest, AFirstSetUpThatStoppedAfterTheTablesIsAskedForAgainUntilItHasAMainSystem) {
  const auto initialize = [&](ISyncEngine& session) {
    return session.Initialize(u"Work", folder_.WidePath().c_str(), kDefaultLanguageId);
  };
  EngineSession session = NewSession();
  ASSERT_EQ(initialize(*session), SE_S_ENGINE_CODE_112);
  ASSERT_EQ(session->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  session.reset();

  session = NewSession();
  // The tables exist by now, but no main system was chosen, so Initialize answers as it did in the
  // empty folder. Once SetMainSystem has been called, the next session gets kOk.
  EXPECT_EQ(initialize(*session), SE_S_ENGINE_CODE_112);
  Guid main_system{};
  EXPECT_EQ(session->GetMainSystem(&main_system, nullptr, nullptr), SE_E_NO_SYSTEM_RECORD);
  ASSERT_EQ(session->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  ASSERT_EQ(session->SetMainSystem(&kDesk.class_id), kOk);
  ASSERT_EQ(session->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
  session.reset();

  session = NewSession();
  EXPECT_EQ(initialize(*session), kOk);
  EXPECT_EQ(PartnerOf(*session, kAddresses), u"Phone");
}

TEST_F(ConfigurationTest, SessionsOnDifferentConfigurationsWorkSideBySide) {
  EngineSession work = Create(kDesk, u"Work");
  const EngineSession home = Create(kTablet, u"Home");
  // The name below differs in case and the folder in spelling: a trailing /. or /x/.. leads back
  // to the same folder, so each form must be recognized as the configuration that work has open.
  for (const std::u16string& spelling :
       {folder_.WidePath(), folder_.WidePath() + u"/.", folder_.WidePath() + u"/x/.."}) {
    EXPECT_EQ(NewSession()->Initialize(u"WORK", spelling.c_str(), kDefaultLanguageId), SE_E_CONFIGURATION_IN_USE);
  }

  ASSERT_EQ(work->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
  ASSERT_EQ(home->SetSectionConnector(kTablet.sections.addresses, &kDesk.class_id), kOk);
  EXPECT_EQ(PartnerOf(*work, kAddresses), u"Phone");
  work.reset();
  EXPECT_EQ(PartnerOf(*home, kTablet.sections.addresses), u"Desk");
  EXPECT_EQ(home->SetSectionConnector(kTablet.sections.todos, &kPhone.class_id), kOk);
}

// As a host does that owns its sessions through Owned, which only releases them. A translator left running would hold
// the tables, and its memory would leak.
TEST_F(ConfigurationTest, ReleasingAnInitializedSessionShutsItDown) {
  // release() takes the session out of its EngineSession without running that one's cleanup, so
  // what Owned does is all that can close it.
  Owned<ISyncEngine> session(Create().release());
  ASSERT_EQ(session->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
  session.reset();
  // Opens the same configuration, which would still be in use had the release not closed it.
  session.reset(Open().release());
  EXPECT_EQ(PartnerOf(*session, kAddresses), u"Phone");
  session.reset();

  IThreeWaySync* three_way = NewThreeWaySession().release();
  ASSERT_EQ(three_way->Initialize(u"Trio", folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
  ASSERT_EQ(three_way->UpdateTables(&standin::kSampleCategories), kOk);
  // No Shutdown comes before this. The second Initialize and the change after it show that the
  // first session let go of the configuration.
  three_way->Destroy();
  const ThreeWaySession again = NewThreeWaySession();
  EXPECT_EQ(again->Initialize(u"Trio", folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
  EXPECT_EQ(again->SetMainSystem(&kDesk.class_id), kOk);
}

TEST_F(ConfigurationTest, TheSecondFactorySetsUpTwoConfigurations) {
  const ThreeWaySession session = NewThreeWaySession();
  ASSERT_EQ(session->Initialize(u"Trio", folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
  ASSERT_EQ(session->UpdateTables(&standin::kSampleCategories), kOk);
  ASSERT_EQ(session->SetMainSystem(&kDesk.class_id), kOk);
  EXPECT_EQ(session->ValidateConfiguration(), kOk);
  // One Initialize under the name Trio gives two configurations, each with a tables file of its
  // own.
  EXPECT_TRUE(folder_.Has("Trio/Trio_1.cfg/Tables.ztb"));
  EXPECT_TRUE(folder_.Has("Trio/Trio_2.cfg/Tables.ztb"));
}

}  // namespace
}  // namespace zrbond::test
