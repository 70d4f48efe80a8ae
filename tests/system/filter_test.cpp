// Runs of Desk's addresses with Phone's under a user filter, through the public interfaces: only the records that the
// selected filter lets through are carried, and the others stay as they are on both sides.
#include <string>
#include <vector>

#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const int32_t kAddresses = kDesk.sections.addresses;

constexpr char kDeskStore[] = "desk/addresses.txt";
constexpr char kPhoneStore[] = "phone/addresses.txt";

// Phone's fields, which the filters of the pair test.
constexpr uint32_t kOrganization = 21000;
constexpr uint32_t kSurname = 21020;
constexpr uint32_t kAccount = 21304;
constexpr uint32_t kDateOfBirth = 21460;

struct FilterCase {
  const char* name;
  uint32_t map_code;
  uint32_t op;
  std::vector<std::u16string> values;
  std::string desk_field;  // Desk's field that maps to the tested one
  std::string inside;      // a value that the filter lets through
  std::string outside;     // one that it keeps back
};

class FilterTest : public SystemFixture, public testing::WithParamInterface<FilterCase> {
 protected:
  FilterTest() {
    const FilterCase& test = GetParam();
    folder_.Write(kDeskStore, "_UniqueID: 1\nLast Name: Inside\n" + test.desk_field + ": " + test.inside +
                                  "\n\n_UniqueID: 2\nLast Name: Outside\n" + test.desk_field + ": " + test.outside +
                                  "\n");
    folder_.Write(kPhoneStore, "_UniqueID: 7\nSurname: Hopper\n");
    session_ = Create();
    EXPECT_EQ(session_->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
    EditSection(*session_, kAddresses, [](ISectionData& data) { return data.SetEnabled(1); });
  }

  // Stores the filter of the test case, selected, with filtering switched on or off.
  void StoreFilter(uint32_t enabled) {
    const FilterCase& test = GetParam();
    Owned<IFilterList> list;
    ASSERT_EQ(session_->GetFilterList(kAddresses, Out(list)), kOk);
    Owned<IFilter> filter;
    ASSERT_EQ(list->CreateFilter(u"Only some", Out(filter)), kOk);
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(test.map_code, Out(condition)), kOk);
    ASSERT_EQ(condition->SetOperator(test.op), kOk);
    std::vector<const Char*> values;
    for (const std::u16string& value : test.values) values.push_back(value.c_str());
    ASSERT_EQ(condition->SetValues(static_cast<int32_t>(values.size()), values.data()), kOk);
    ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
    ASSERT_EQ(list->AddFilter(filter.get()), kOk);
    ASSERT_EQ(list->SelectFilterByName(u"Only some"), kOk);
    ASSERT_EQ(list->SetFilteringEnabled(enabled), kOk);
    ASSERT_EQ(list->Save(), kOk);
  }

  EngineSession session_;
};

TEST_P(FilterTest, CarriesOnlyTheRecordsThatTheSelectedFilterLetsThrough) {
  StoreFilter(1);
  ASSERT_EQ(session_->Synchronize(kAddresses, nullptr), kOk);
  const std::string phone = folder_.Read(kPhoneStore);
  EXPECT_THAT(phone, HasSubstr("Surname: Inside"));
  EXPECT_THAT(phone, Not(HasSubstr("Surname: Outside")));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Last Name: Outside"));
  // Phone's own record is outside the filter too, so it stays where it is.
  EXPECT_THAT(folder_.Read(kDeskStore), Not(HasSubstr("Hopper")));

  // Once filtering is off, the next run carries the rest.
  Owned<IFilterList> list;
  ASSERT_EQ(session_->GetFilterList(kAddresses, Out(list)), kOk);
  ASSERT_EQ(list->SetFilteringEnabled(0), kOk);
  ASSERT_EQ(list->Save(), kOk);
  ASSERT_EQ(session_->Synchronize(kAddresses, nullptr), kOk);
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Surname: Outside"));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Hopper"));
}

TEST_P(FilterTest, AFilterThatIsSwitchedOffFiltersNothing) {
  StoreFilter(0);
  ASSERT_EQ(session_->Synchronize(kAddresses, nullptr), kOk);
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Surname: Outside"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FilterTest,
    testing::Values(
        FilterCase{"Text", kOrganization, kFilterTextEquals, {u"Acme"}, "Company", "ACME", "Acme Two"},
        FilterCase{"Number", kAccount, kFilterNumberGreater, {u"5"}, "Customer Number", "10", "3"},
        FilterCase{"Date", kDateOfBirth, kFilterDateAfter, {u"20000101"}, "Birthday", "20050607", "19991231"},
        // The upper bound of a text range takes every text that starts with it.
        FilterCase{"TextRange", kOrganization, kFilterTextBetween, {u"A", u"M"}, "Company", "Mars Ltd", "Nova"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Company is Acme and Last Name starts with B", and the same with "or": the conditions of one filter are joined by its
// logic.
struct LogicCase {
  const char* name;
  uint32_t logic;
  std::vector<std::string> carried;
  std::vector<std::string> kept;
};

class FilterLogicTest : public SystemFixture, public testing::WithParamInterface<LogicCase> {};

TEST_P(FilterLogicTest, JoinsTheConditionsOfAFilterByItsLogic) {
  folder_.Write(kDeskStore,
                "_UniqueID: 1\nLast Name: Bell\nCompany: Acme\n\n_UniqueID: 2\nLast Name: Burns\nCompany: Zeta\n\n"
                "_UniqueID: 3\nLast Name: Carter\nCompany: Acme\n\n_UniqueID: 4\nLast Name: Dunn\nCompany: Zeta\n");
  folder_.Write(kPhoneStore, "");
  EngineSession session = Create();
  ASSERT_EQ(session->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
  EditSection(*session, kAddresses, [](ISectionData& data) { return data.SetEnabled(1); });

  Owned<IFilterList> list;
  ASSERT_EQ(session->GetFilterList(kAddresses, Out(list)), kOk);
  Owned<IFilter> filter;
  ASSERT_EQ(list->CreateFilter(u"Acme B", Out(filter)), kOk);
  const struct {
    uint32_t map_code;
    uint32_t op;
    const Char* value;
  } conditions[] = {{kOrganization, kFilterTextEquals, u"Acme"}, {kSurname, kFilterTextStartsWith, u"B"}};
  for (const auto& each : conditions) {
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(each.map_code, Out(condition)), kOk);
    ASSERT_EQ(condition->SetOperator(each.op), kOk);
    const Char* values[] = {each.value};
    ASSERT_EQ(condition->SetValues(1, values), kOk);
    ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
  }
  ASSERT_EQ(filter->SetLogic(GetParam().logic), kOk);
  ASSERT_EQ(list->AddFilter(filter.get()), kOk);
  ASSERT_EQ(list->SelectFilterByName(u"Acme B"), kOk);
  ASSERT_EQ(list->SetFilteringEnabled(1), kOk);
  ASSERT_EQ(list->Save(), kOk);

  ASSERT_EQ(session->Synchronize(kAddresses, nullptr), kOk);
  const std::string phone = folder_.Read(kPhoneStore);
  for (const std::string& name : GetParam().carried) EXPECT_THAT(phone, HasSubstr("Surname: " + name));
  for (const std::string& name : GetParam().kept) EXPECT_THAT(phone, Not(HasSubstr("Surname: " + name)));
}

INSTANTIATE_TEST_SUITE_P(Logics, FilterLogicTest,
                         testing::Values(LogicCase{"And", kFilterLogicAnd, {"Bell"}, {"Burns", "Carter", "Dunn"}},
                                         LogicCase{"Or", kFilterLogicOr, {"Bell", "Burns", "Carter"}, {"Dunn"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zrbond::test
