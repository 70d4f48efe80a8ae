#include <gmock/gmock.h>

#include <array>
#include <functional>

#include "connectors/descriptions/connector_list.h"
#include "connectors/descriptions/connector_section.h"
#include "platform/text.h"
#include "support/connectors_fixture/open_configuration.h"
#include "support/getters.h"
#include "tables/table_database_access.h"

namespace zrbond::test {
namespace {

using standin::kDesk;
using standin::kPhone;
using standin::kTablet;
using standin::SampleConnector;
using testing::ElementsAre;

using Version = std::array<uint16_t, 4>;

class DescriptionsTest : public ConnectorsFixture {
 protected:
  RefPtr<CConnectorInfoImpl> Info(const SampleConnector& connector) {
    auto info = MakeRef<CConnectorInfoImpl>(SystemOf(connector).head, tables_handle(), sessions());
    root().Adopt(info.get());
    return info;
  }

  Owned<IConnectorList> List() {
    auto list = std::make_unique<CConnectorListImpl>();
    for (const SampleConnector& connector : standin::kSampleConnectors) list->Add(Info(connector));
    return Owned<IConnectorList>(root().Adopt(std::move(list)));
  }

  Owned<IConnectorSection> PhoneSection(int32_t index) {
    const SectionRecord section = SystemOf(kPhone).sections[index];
    return Owned<IConnectorSection>(new CConnectorSectionImpl(kPhone.system_id, section, tables_handle()));
  }

  // Each id is answered with 0x00010002 times the id, but for one that gets `answer`.
  void AnswerInfo(uint32_t failing_id, int32_t answer) {
    host().On(kZRQueryConnectorInfo, [=](ConnectorInfoRequest* request) {
      if (request->id == failing_id) return answer;
      request->value = 0x00010002 * request->id;
      return 0;
    });
  }
};

TEST_F(DescriptionsTest, LeadFromTheListDownToAField) {
  const Owned<IConnectorList> list = List();
  EXPECT_EQ(Got(*list, &IConnectorList::GetCount), 3);
  const auto info = GotItem<IConnectorInfo>(*list, 0);
  EXPECT_EQ(GotText(*info, &IConnectorInfo::GetName), u"Desk");
  EXPECT_EQ(Got(*info, &IConnectorInfo::GetClsid), kDesk.class_id);

  const auto sections = GotOwned(*info, &IConnectorInfo::GetSections);
  EXPECT_EQ(Got(*sections, &IConnectorSectionsList::GetCount), 4u);
  const auto section = GotItem<IConnectorSection>(*sections, kDesk.sections.addresses);
  EXPECT_EQ(GotText(*section, &IConnectorSection::GetName), u"Addresses");
  EXPECT_EQ(Got(*section, &IConnectorSection::GetAccessType), kSectionAccessFile);
  uint32_t types[2] = {9, 9};
  EXPECT_EQ(section->GetSectionType(&types[0], &types[1]), kOk);
  EXPECT_THAT(types, ElementsAre(kSectionTypeAddresses, 0));

  const auto fields = GotOwned(*section, &IConnectorSection::GetFields);
  EXPECT_EQ(GotText(*GotItem<IConnectorField>(*fields, 1), &IConnectorField::GetName), u"First Name");

  for (const int32_t outside : {-1, 4}) {
    IConnectorInfo* no_info = nullptr;
    IConnectorSection* no_section = section.get();
    EXPECT_EQ(list->GetItem(outside, &no_info), SE_E_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(sections->GetItem(outside, &no_section), SE_E_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(no_section, nullptr);
  }
}

TEST_F(DescriptionsTest, AConnectorIsFoundByItsClassOrElseItsCompanionClass) {
  ChangeSystem(kDesk, [](System& system) { SetFixedText(system.head.IConnectorCLSID, "no class"); });
  ChangeSystem(kTablet, [](System& system) {
    SetFixedText(system.head.IConnectorCLSID, "");
    SetFixedText(system.head.ICompanionCLSID, kTablet.class_text);
  });
  Owned<IConnectorInfo> info;
  Guid none{};
  EXPECT_EQ(Info(kDesk)->GetClsid(&none), SE_E_NULL_POINTER);
  EXPECT_EQ(List()->FindByClsid(&none, Out(info)), SE_E_END_OF_LIST);
  // The list is gone at once; the connector stays usable.
  ASSERT_EQ(List()->FindByClsid(&kTablet.class_id, Out(info)), kOk);
  EXPECT_EQ(GotText(*info, &IConnectorInfo::GetName), u"Tablet");

  CConnectorListImpl empty;
  int32_t count = 9;
  EXPECT_EQ(empty.GetCount(&count), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(empty.FindByClsid(&none, Out(info)), SE_E_OBJECT_CREATE_FAILED);
}

TEST_F(DescriptionsTest, TheMainSystemAndItsLastPartnerStayEnabled) {
  const auto earlier = Info(kPhone);
  EXPECT_EQ(Info(kDesk)->SetEnabled(0), SE_E_CODE_15136);
  EXPECT_EQ(Info(kPhone)->SetEnabled(2), kOk);  // only 1 enables
  EXPECT_EQ(Info(kTablet)->SetEnabled(0), SE_E_CODE_15136);
  EXPECT_EQ(Got(*earlier, &IConnectorInfo::IsEnabled), 0u);
  EXPECT_EQ(Got(*earlier, &IConnectorInfo::GetAttributes), kSystemEnabled);

  Reopen();
  EXPECT_EQ(Got(*Info(kDesk), &IConnectorInfo::IsEnabled), 1u);
  EXPECT_EQ(Got(*Info(kPhone), &IConnectorInfo::IsEnabled), 0u);
  EXPECT_EQ(Got(*Info(kTablet), &IConnectorInfo::IsEnabled), 1u);
  EXPECT_EQ(Info(kPhone)->SetEnabled(1), kOk);
  EXPECT_EQ(Info(kTablet)->SetEnabled(0), kOk);
}

TEST_F(DescriptionsTest, SectionsAreEnabledByTypeAndSubTypeAndTheLastOneStays) {
  ChangeSystem(kPhone, [](System& system) {
    system.sections.resize(2);
    system.sections[1].SectionType = system.sections[0].SectionType;
    system.sections[1].SectionSubType = 1;
  });
  const auto first = PhoneSection(0);
  const auto second = PhoneSection(1);

  EXPECT_EQ(second->SetEnabled(0), kOk);
  EXPECT_EQ(first->SetEnabled(0), SE_E_CODE_15380);
  EXPECT_EQ(Got(*first, &IConnectorSection::IsEnabled), 1u);
  EXPECT_EQ(Got(*second, &IConnectorSection::IsEnabled), 0u);
  EXPECT_EQ(Got(*second, &IConnectorSection::GetAttributes), kSectionEnabled);

  ChangeSystem(kPhone, [](System& system) { system.sections.pop_back(); });
  uint32_t untouched = 9;
  EXPECT_EQ(second->SetEnabled(1), kOk);
  EXPECT_EQ(second->IsEnabled(&untouched), kOk);
  EXPECT_EQ(untouched, 9u);
}

TEST_F(DescriptionsTest, TablesThatCannotBeWrittenOrLackTheSystemAreReported) {
  const auto info = Info(kPhone);
  const auto section = PhoneSection(0);
  TableDatabaseAccess::Of(tables()).writable = false;
  EXPECT_EQ(info->SetEnabled(0), SE_E_CODE_15136);
  EXPECT_EQ(section->SetEnabled(0), SE_E_CODE_15136);
  TableDatabaseAccess::Of(tables()).writable = true;

  uint32_t enabled = 0;
  EXPECT_EQ(MakeRef<CConnectorInfoImpl>(SystemRecord{}, nullptr, sessions())->IsEnabled(&enabled),
            SE_E_NO_CONNECTOR_INFO);
  EXPECT_EQ(CConnectorSectionImpl(1, {}, nullptr).IsEnabled(&enabled), SE_E_NO_SECTION_DATA);

  ASSERT_EQ(ZRTBDeleteSystem(tables(), kPhone.system_id), kTableOk);
  IConnectorSectionsList* sections = nullptr;
  EXPECT_EQ(info->GetSections(&sections), SE_E_NOT_FOUND);
  EXPECT_EQ(info->SetEnabled(1), SE_E_NOT_FOUND);
  EXPECT_EQ(section->IsEnabled(&enabled), SE_E_NOT_FOUND);
}

TEST_F(DescriptionsTest, FieldsNeedTheSectionsIdAndACustomGuidItsAttribute) {
  ChangeSystem(kPhone, [](System& system) {
    system.sections[0].SectionID = 9;
    system.sections[0].SectionCustomGUID = kDesk.class_id;
    system.sections[1].SectionCustomGUID = kDesk.class_id;
    system.sections[1].SectionAttrib |= 0x01000000;
  });
  IConnectorFieldList* fields = nullptr;
  Guid guid{};
  EXPECT_EQ(PhoneSection(0)->GetFields(&fields), SE_E_NO_SECTION_DATA);
  EXPECT_EQ(PhoneSection(0)->GetCustomGuid(&guid), SE_E_SECTION_NOT_SUPPORTED);
  EXPECT_EQ(Got(*PhoneSection(1), &IConnectorSection::GetCustomGuid), kDesk.class_id);
}

TEST_F(DescriptionsTest, TheInformationSessionIsEndedByWhoeverBeganIt) {
  auto first = Info(kPhone);
  auto second = Info(kPhone);
  EXPECT_EQ(Got(*first, &IConnectorInfo::GetInfoValue), 1u);
  uint32_t values[2] = {};
  EXPECT_EQ(second->QueryInfo(42, &values[0], &values[1]), kOk);
  EXPECT_THAT(values, ElementsAre(42, kPhone.system_id));

  second = nullptr;
  EXPECT_EQ(host().CallCount(kZREndSession), 0);
  first = nullptr;
  EXPECT_THAT(host().calls,
              ElementsAre("ZRBeginSession", "ZRQueryConnectorInfo", "ZRQueryConnectorInfo", "ZREndSession"));

  host().Answer(kZRBeginSession, 1);
  EXPECT_EQ(Info(kPhone)->GetInfoValue(values), SE_E_NO_CONNECTOR_SESSION);
}

TEST_F(DescriptionsTest, AVersionIsMadeOfTwoWordsOfWhichTheSecondMayBeMissing) {
  const auto info = Info(kPhone);
  const struct {
    decltype(&IConnectorInfo::GetInfoVersion1) getter;
    uint32_t failing_id;
    int32_t answer;
    Result result;
    Version version;
  } cases[] = {
      {&IConnectorInfo::GetInfoVersion1, 0, 0, kOk, {1, 2, 2, 4}},
      {&IConnectorInfo::GetInfoVersion2, 0, 0, kOk, {4, 8, 5, 10}},
      {&IConnectorInfo::GetInfoVersion3, 7, kConnectorInfoFallback, kOk, {6, 12, 0, 0}},
      {&IConnectorInfo::GetInfoVersion1, 1, kConnectorInfoFallback, SE_E_CONNECTOR_INFO_FALLBACK, {9, 9, 9, 9}},
      {&IConnectorInfo::GetInfoVersion1, 2, kConnectorCancelled, SE_E_CANCELLED, {9, 9, 9, 9}}};
  for (const auto& expected : cases) {
    AnswerInfo(expected.failing_id, expected.answer);
    Version version = {9, 9, 9, 9};
    EXPECT_EQ(std::invoke(expected.getter, *info, &version[0], &version[1], &version[2], &version[3]), expected.result);
    EXPECT_EQ(version, expected.version);
  }
  EXPECT_EQ(info->GetInfoVersion2(nullptr, nullptr, nullptr, nullptr), kOk);
}

TEST_F(DescriptionsTest, TheInformationTextGoesOutWithItsSize) {
  const auto info = Info(kPhone);
  const std::u16string expected = platform::Utf8ToUtf16("Sample connector with its data in " + folder().Path("phone"));
  EXPECT_EQ(GotText(*info, &IConnectorInfo::GetInfoText), expected);

  Char letter = u'?';
  int32_t size = 1;
  EXPECT_EQ(info->GetInfoText(&letter, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(static_cast<size_t>(size), expected.size() + 1);
  EXPECT_EQ(letter, 0);
}

TEST_F(DescriptionsTest, AnAnswerWithoutAValueIsAnErrorUnlessItSaysThatThereIsNone) {
  const auto info = Info(kPhone);
  uint32_t value = 9;
  for (const int32_t success_without_value : {4260, 4262, kConnectorReportedError}) {
    host().Answer(kZRQueryConnectorInfo, success_without_value);
    EXPECT_EQ(info->GetInfoValue(&value), SE_E_CONNECTOR_REQUEST_FAILED);
    EXPECT_EQ(info->QueryInfo(42, &value, nullptr), SE_E_CONNECTOR_REQUEST_FAILED);
  }
  host().Answer(kZRQueryConnectorInfo, 0);
  Char letter = 0;
  int32_t size = 1;
  EXPECT_EQ(info->GetInfoText(&letter, &size), SE_E_CONNECTOR_REQUEST_FAILED);

  host().Answer(kZRQueryConnectorInfo, kConnectorInfoEmpty);
  EXPECT_EQ(info->GetInfoValue(&value), kOk);
  EXPECT_EQ(value, 0u);
}

// A list and one object of each level below it.
struct Chain {
  explicit Chain(Owned<IConnectorList> top) : list(std::move(top)) { Got(*info, &IConnectorInfo::GetInfoValue); }

  void Release(int level) {
    const std::function<void()> releases[] = {[&] { list.reset(); }, [&] { info.reset(); }, [&] { sections.reset(); },
                                              [&] { section.reset(); }, [&] { fields.reset(); }};
    releases[level]();
  }

  Owned<IConnectorList> list;
  Owned<IConnectorInfo> info = GotItem<IConnectorInfo>(*list, 1);
  Owned<IConnectorSectionsList> sections = GotOwned(*info, &IConnectorInfo::GetSections);
  Owned<IConnectorSection> section = GotItem<IConnectorSection>(*sections, 0);
  Owned<IConnectorFieldList> fields = GotOwned(*section, &IConnectorSection::GetFields);
  Owned<IConnectorField> field = GotItem<IConnectorField>(*fields, 0);
};

TEST_F(DescriptionsTest, ObjectsMayBeReleasedInAnyOrder) {
  std::array order = {0, 1, 2, 3, 4};
  do {
    Chain chain(List());
    for (const int level : order) {
      chain.Release(level);
      const bool whole = (chain.list || chain.info) && chain.sections && chain.section && chain.fields;
      uint32_t flags = 0;
      ASSERT_EQ(chain.field->GetFlags(&flags), whole ? kOk : SE_E_INVALID_OBJECT_STATE);
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(host().CallCount(kZREndSession), host().CallCount(kZRBeginSession));
}

TEST_F(DescriptionsTest, ObjectsThatOutliveTheEngineTouchNothingOfIt) {
  const Chain chain(List());
  DestroyEngine();

  uint32_t number = 0;
  int32_t size = 0;
  IConnectorFieldList* fields = nullptr;
  EXPECT_THAT((std::array{chain.list->GetCount(&size), chain.info->GetName(nullptr, &size), chain.info->SetEnabled(1),
                          chain.info->GetInfoValue(&number), chain.sections->GetCount(&number),
                          chain.section->IsEnabled(&number), chain.section->GetFields(&fields),
                          chain.fields->GetCount(&number), chain.field->GetType(&number)}),
              testing::Each(SE_E_INVALID_OBJECT_STATE));
  EXPECT_EQ(chain.info->GetAttributesEx(&number), kOk);
  EXPECT_EQ(chain.section->GetAttributes(&number), kOk);
}

}  // namespace
}  // namespace zrbond::test
