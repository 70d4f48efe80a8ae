/*
 * Follows a section's filters from their making in an IFilterList, through storage, to the
 * compiled form that a run hands to the translator. Changes stay in the list until Save, which
 * writes the filters to FILTERS.ZR and the key of the selected one to the section's profile; a new
 * list or the next Synchronize starts from what is stored there. The key ties the two files
 * together, so many tests compare the file and the key before and after a save. To be stored, a
 * condition needs its operator and values, must be added to its filter, and the filter to the
 * list.
 */
#include <gmock/gmock.h>

#include <functional>

#include "bridge/translator.h"
#include "filters/compiled_filter.h"
#include "filters/filter_list.h"
#include "filters/user_filter.h"
#include "platform/file.h"
#include "support/engine_fixture/engine_fixture.h"
#include "zrbond/filters.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::Not;

// Map codes of the fields the conditions are made on. The tests use the first with a text
// operator, the second with a number operator and the third with a time operator.
constexpr uint32_t kOrganization = 21000;
constexpr uint32_t kAccount = 21304;
constexpr uint32_t kBegins = 17030;

class FilterListTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Pairing has to come before NewList, since GetFilterList refuses a section that is not
    // paired.
    Pair(kAddresses);
    list_ = NewList();
  }

  Owned<IFilterList> NewList() {
    Owned<IFilterList> list;
    EXPECT_EQ(engine_->GetFilterList(kAddresses, Out(list)), kOk);
    return list;
  }

  // A filter "<name>" with the condition Organization equals `value`, added to the list.
  void AddFilter(IFilterList& list, const std::u16string& name, const std::u16string& value = u"Acme") {
    Owned<IFilter> filter;
    // A failing ASSERT leaves this helper but not the test, which then goes on with a list that
    // lacks the filter.
    ASSERT_EQ(list.CreateFilter(name.c_str(), Out(filter)), kOk);
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(kOrganization, Out(condition)), kOk);
    ASSERT_EQ(condition->SetOperator(kFilterTextEquals), kOk);
    const Char* values[] = {value.c_str()};
    ASSERT_EQ(condition->SetValues(1, values), kOk);
    ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
    ASSERT_EQ(list.AddFilter(filter.get()), kOk);
  }

  // Turns a failed lookup into "(none)", so that tests can compare having no selection like a
  // name. The buffer suffices for accepted names, as one of 65 characters is already refused.
  std::u16string SelectedName(IFilterList& list) {
    Char name[80] = {};
    int32_t size = 80;
    if (Failed(list.GetSelectedFilterName(name, &size))) return u"(none)";
    return name;
  }

  uint32_t Count(IFilterList& list) {
    uint32_t count = 0;
    EXPECT_EQ(list.GetFilterCount(&count), kOk);
    return count;
  }

  std::string FiltersFile() const { return ConfigurationFile("FILTERS.ZR"); }

  Owned<IFilterList> list_;
};

// A round trip through both files: the stored record is first read directly, then everything is
// read again through a second list that shares no memory with the first.
TEST_F(FilterListTest, SavedFiltersAndTheirSelectionComeBackInANewList) {
  AddFilter(*list_, u"Acme");
  AddFilter(*list_, u"Beta", u"Beta Ltd");
  ASSERT_EQ(list_->SelectFilterByName(u"Beta"), kOk);
  ASSERT_EQ(list_->SetFilteringEnabled(1), kOk);
  ASSERT_EQ(list_->Save(), kOk);

  const std::unique_ptr<CZRXProfile> profile = ProfileOf(kAddresses);
  EXPECT_NE(profile->changes_since_sync & kChangedFilters, 0u);
  CZRUserFilterObj stored;
  // The first filter row of the profile holds the key of the selected filter, which is why loading
  // by it must give Beta and not Acme.
  ASSERT_EQ(stored.Load(profile->filter_rows[0].key, FiltersFile()), 1);
  EXPECT_EQ(stored.name, "Beta");
  EXPECT_EQ(stored.paired_system_id, kPhone.system_id);
  EXPECT_TRUE(stored.new_format);
  // Whether filtering is on is kept in the configuration's option word, apart from the filters and
  // the selection.
  EXPECT_NE(engine_->configuration().option_word1() & kOption1Filtering, 0u);

  Owned<IFilterList> again = NewList();
  EXPECT_EQ(Count(*again), 2u);
  EXPECT_EQ(SelectedName(*again), u"Beta");
  uint32_t enabled = 0;
  EXPECT_EQ(again->GetFilteringEnabled(&enabled), kOk);
  EXPECT_EQ(enabled, 1u);
  Owned<IFilter> beta;
  ASSERT_EQ(again->GetFilterByName(u"Beta", Out(beta)), kOk);
  Owned<IFilterCondition> condition;
  ASSERT_EQ(beta->GetCondition(0, Out(condition)), kOk);
  Char value[20];
  int32_t size = 20;
  ASSERT_EQ(condition->GetValue(0, value, &size), kOk);
  EXPECT_EQ(std::u16string(value), u"Beta Ltd");
}

TEST_F(FilterListTest, AddsEachNameOnceAndCountsOnlyAddedFilters) {
  Owned<IFilter> created;
  ASSERT_EQ(list_->CreateFilter(u"Acme", Out(created)), kOk);
  // Creating a filter does not put it into the list; AddFilter does. A name that an added filter
  // already has is refused at creation, before there is anything to add.
  EXPECT_EQ(Count(*list_), 0u);
  EXPECT_EQ(list_->AddFilter(created.get()), kOk);
  EXPECT_EQ(list_->AddFilter(created.get()), SE_E_FILTER_CODE_15326);
  Owned<IFilter> same_name;
  EXPECT_EQ(list_->CreateFilter(u"Acme", Out(same_name)), SE_E_FILTER_CODE_15326);
  EXPECT_EQ(list_->CreateFilter(std::u16string(65, u'n').c_str(), Out(same_name)), SE_E_FILTER_CODE_15328);
  EXPECT_EQ(Count(*list_), 1u);
}

TEST_F(FilterListTest, RemovingFiltersKeepsOrDropsTheSelection) {
  for (const char16_t* name : {u"One", u"Two", u"Three"}) AddFilter(*list_, name);
  ASSERT_EQ(list_->SelectFilterByName(u"Two"), kOk);
  // Two moves from index 1 to 0 here. The selection must follow the filter and not the position,
  // which would now mean Three.
  ASSERT_EQ(list_->RemoveFilter(0), kOk);
  EXPECT_EQ(SelectedName(*list_), u"Two");
  // Removing the selected filter leaves nothing selected; the selection does not pass to a
  // neighbour.
  ASSERT_EQ(list_->RemoveFilterByName(u"Two"), kOk);
  Owned<IFilter> none;
  EXPECT_EQ(list_->GetSelectedFilter(Out(none)), SE_E_FILTER_NOT_STORED);
  EXPECT_EQ(list_->RemoveFilterByName(u"Two"), SE_E_NOT_FOUND);
  // An empty name is an error, whereas null is the accepted way to ask for no filter.
  EXPECT_EQ(list_->SelectFilterByName(u""), SE_E_NULL_POINTER);
  EXPECT_EQ(list_->SelectFilterByName(nullptr), kOk);
}

TEST_F(FilterListTest, SelectsAFilterByTheNameOfTheFilterItIsGiven) {
  AddFilter(*list_, u"First");
  AddFilter(*list_, u"Second");
  Owned<IFilter> second;
  ASSERT_EQ(list_->GetFilter(1, Out(second)), kOk);
  ASSERT_EQ(list_->SelectFilter(second.get()), kOk);
  EXPECT_EQ(SelectedName(*list_), u"Second");

  Owned<IFilter> unlisted;
  ASSERT_EQ(list_->CreateFilter(u"Unlisted", Out(unlisted)), kOk);
  // The filter exists but was not added, so its name is not found. The failed call must leave the
  // earlier selection in place.
  EXPECT_EQ(list_->SelectFilter(unlisted.get()), SE_E_NOT_FOUND);
  EXPECT_EQ(SelectedName(*list_), u"Second");
  ASSERT_EQ(list_->SelectFilter(nullptr), kOk);
  EXPECT_EQ(SelectedName(*list_), u"(none)");
}

TEST_F(FilterListTest, AFailedSaveLeavesTheStoredFiltersAsTheyWere) {
  AddFilter(*list_, u"Kept");
  ASSERT_EQ(list_->SelectFilterByName(u"Kept"), kOk);
  ASSERT_EQ(list_->Save(), kOk);
  // Snapshots of both stored parts. The failing saves below have to leave the file's bytes
  // unchanged, and the first of them is also checked against the key.
  const std::string file_before = folder_.Read("test.cfg/FILTERS.ZR");
  const uint16_t key_before = ProfileOf(kAddresses)->filter_rows[0].key;

  // A filter whose operator changed after its values were set cannot be stored.
  Owned<IFilter> broken;
  ASSERT_EQ(list_->CreateFilter(u"Broken", Out(broken)), kOk);
  Owned<IFilterCondition> condition;
  ASSERT_EQ(broken->CreateConditionByMapCode(kAccount, Out(condition)), kOk);
  // The condition gets an operator but no values. Adding it to the filter, and the filter to the
  // list, still succeeds; the fault comes to light in Save.
  ASSERT_EQ(condition->SetOperator(kFilterNumberGreater), kOk);
  ASSERT_EQ(broken->AddCondition(condition.get()), kOk);
  ASSERT_EQ(list_->AddFilter(broken.get()), kOk);
  EXPECT_EQ(list_->Save(), SE_E_FILTER_CODE_15331);
  EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), file_before);
  EXPECT_EQ(ProfileOf(kAddresses)->filter_rows[0].key, key_before);

  ASSERT_EQ(list_->RemoveFilterByName(u"Broken"), kOk);
  // The endings run from 'A' to 'm', because CreateFilter would refuse a repeated name. The values
  // alone come to 45 * 200 = 9000 characters.
  for (int i = 0; i < 45; ++i) AddFilter(*list_, u"Long " + std::u16string(1, u'A' + i), std::u16string(200, u'x'));
  EXPECT_EQ(list_->Save(), SE_E_FILTER_TOO_LONG);
  EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), file_before);

  // The display texts of these 42 conditions fit, but the stored tuple list, with its heads, does not.
  ASSERT_EQ(list_->RemoveAllFilters(), kOk);
  Owned<IFilter> wide;
  ASSERT_EQ(list_->CreateFilter(u"Wide", Out(wide)), kOk);
  for (int i = 0; i < 42; ++i) {
    Owned<IFilterCondition> each;
    ASSERT_EQ(wide->CreateConditionByMapCode(kOrganization, Out(each)), kOk);
    ASSERT_EQ(each->SetOperator(kFilterTextEquals), kOk);
    // 199 characters and a letter of its own make 200 for each condition, or 42 * 200 = 8400 in
    // all, with no two conditions alike.
    const std::u16string value = std::u16string(199, u'x') + static_cast<char16_t>(u'A' + i);
    const Char* values[] = {value.c_str()};
    ASSERT_EQ(each->SetValues(1, values), kOk);
    ASSERT_EQ(wide->AddCondition(each.get()), kOk);
  }
  ASSERT_EQ(list_->AddFilter(wide.get()), kOk);
  EXPECT_EQ(list_->Save(), SE_E_FILTER_TOO_LONG);
  EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), file_before);
}

TEST_F(FilterListTest, ARewriteGivesTheSelectedFilterItsNewKey) {
  AddFilter(*list_, u"First");
  AddFilter(*list_, u"Second");
  ASSERT_EQ(list_->SelectFilterByName(u"Second"), kOk);
  ASSERT_EQ(list_->Save(), kOk);
  // Dropping First makes the next save rewrite the stored filters. The profile must then name the
  // key under which Second is stored after that rewrite, so the key is read again below.
  ASSERT_EQ(list_->RemoveFilter(0), kOk);
  ASSERT_EQ(list_->Save(), kOk);
  const uint16_t key = ProfileOf(kAddresses)->filter_rows[0].key;
  CZRUserFilterObj stored;
  ASSERT_EQ(stored.Load(key, FiltersFile()), 1);
  EXPECT_EQ(stored.name, "Second");
  CZRUserFilterObj store;
  store.file_path = FiltersFile();
  // First must be gone from the file itself and not just from the list in memory.
  EXPECT_EQ(store.ListFilters(kPhone.system_id, 2, 0).size(), 1u);
}

// Each full save rewrites the section's filters; the file must not keep the space of the old ones, and a filter of
// another section must come through every rewrite as it was.
TEST_F(FilterListTest, SavingAgainAndAgainKeepsTheFileSizeAndOtherSectionsFilters) {
  CZRUserFilterObj other;
  other.Load(kNoRecordKey, FiltersFile());
  other.tuples.push_back(CreateUserFilterTuple(13, "[Company]", 20, "contains", 13, "'Other'"));
  // Stored for the same system but under another section, so the list under test neither shows
  // this filter nor counts it.
  ASSERT_EQ(other.Save(kPhone.system_id, 77, 0, "Elsewhere", 0), 1);
  // The lambda keeps the RecordFile local, so that it is gone before the saves below, which have
  // to replace the file.
  const Bytes other_record = [&] {
    RecordFile file;
    EXPECT_EQ(RecordFileOpen(file, FiltersFile(), kRecordFileRead), kTableOk);
    int32_t offset = 0;
    EXPECT_EQ(RecordFileGetKeyOffset(file, other.key, &offset), kTableOk);
    return RecordFileReadAll(file, offset);
  }();

  for (const char16_t* name : {u"One", u"Two", u"Three"}) AddFilter(*list_, name);
  ASSERT_EQ(list_->SelectFilterByName(u"Two"), kOk);
  ASSERT_EQ(list_->Save(), kOk);
  const size_t size = folder_.Read("test.cfg/FILTERS.ZR").size();
  // Nothing changes between these saves, so growth in the file could come only from space that old
  // records left behind.
  for (int save = 0; save < 5; ++save) ASSERT_EQ(list_->Save(), kOk);
  EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR").size(), size);

  RecordFile file;
  ASSERT_EQ(RecordFileOpen(file, FiltersFile(), kRecordFileRead), kTableOk);
  EXPECT_EQ(file.header().wasted_bytes, 0u);
  // Three filters of this section and the one stored for the other section.
  EXPECT_EQ(file.header().record_count, 4u);
  int32_t other_offset = 0;
  // The offset is looked up again by key, because a rewrite may have moved the record. Its key and
  // its bytes are what must stay the same.
  ASSERT_EQ(RecordFileGetKeyOffset(file, other.key, &other_offset), kTableOk);
  EXPECT_EQ(RecordFileReadAll(file, other_offset), other_record);
  ASSERT_EQ(RecordFileClose(file), kTableOk);
  Owned<IFilterList> again = NewList();
  EXPECT_EQ(Count(*again), 3u);
  EXPECT_EQ(SelectedName(*again), u"Two");
}

// The filters and the selection lie in two files. Whichever of them a crash or a failure keeps from being written, the
// next list must select what was selected before or what was to be selected, never nothing or another filter.
TEST_F(FilterListTest, ASaveThatStopsBetweenItsTwoFilesKeepsTheSelection) {
  AddFilter(*list_, u"Old");
  AddFilter(*list_, u"Kept");
  ASSERT_EQ(list_->SelectFilterByName(u"Kept"), kOk);
  ASSERT_EQ(list_->Save(), kOk);
  const std::string stored = folder_.Read("test.cfg/FILTERS.ZR");

  // A filters file that is open elsewhere cannot be replaced, which stops the save after the profile.
  const std::function<void(IFilterList&)> changes[] = {
      [&](IFilterList& list) {
        AddFilter(list, u"New");
        EXPECT_EQ(list.SelectFilterByName(u"New"), kOk);
      },
      [](IFilterList& list) { EXPECT_EQ(list.SelectFilter(nullptr), kOk); },
      [](IFilterList& list) { EXPECT_EQ(list.RemoveFilter(0), kOk); }};
  for (const auto& change : changes) {
    Owned<IFilterList> list = NewList();
    change(*list);
    // Noted from memory before the save is tried: New, "(none)" and Kept for the three changes.
    const std::u16string wanted = SelectedName(*list);
    {
      // The block closes this handle before the second save, which has to succeed.
      platform::File held;
      ASSERT_EQ(held.Open(FiltersFile(), platform::OpenMode::kRead, platform::Sharing::kReadWrite),
                platform::Error::kOk);
      EXPECT_EQ(list->Save(), SE_E_FILTER_CODE_15331);
    }
    EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), stored);
    // The profile has been written by now while the filters file is still the old one. A new list
    // must nevertheless arrive at Kept from this mixed state.
    EXPECT_EQ(SelectedName(*NewList()), u"Kept");
    ASSERT_EQ(list->Save(), kOk);
    EXPECT_EQ(SelectedName(*NewList()), wanted);
    // list_ did not see the change made through the other list, so saving it puts both files back
    // for the next pass.
    ASSERT_EQ(list_->Save(), kOk);  // back to the first state
    ASSERT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), stored);
  }
}

// A filters file cut short must not read as one without filters: the next save would drop them all.
TEST_F(FilterListTest, ADamagedFiltersFileIsReportedNotReadAsEmpty) {
  AddFilter(*list_, u"First");
  ASSERT_EQ(list_->Save(), kOk);
  const std::string whole = folder_.Read("test.cfg/FILTERS.ZR");
  // Cuts the file to nothing, to two short lengths, and to four bytes less than the whole, where
  // just the very end is lacking.
  for (const size_t length : {size_t{0}, size_t{20}, size_t{512}, whole.size() - 4}) {
    SCOPED_TRACE(length);
    folder_.Write("test.cfg/FILTERS.ZR", whole.substr(0, length));
    Owned<IFilterList> list;
    EXPECT_TRUE(Failed(engine_->GetFilterList(kAddresses, Out(list))));
    // The older list still has its filter in memory, but it too must refuse to write over a file
    // it cannot read.
    EXPECT_EQ(list_->Save(), SE_E_FILTER_CODE_15331);
    EXPECT_EQ(folder_.Read("test.cfg/FILTERS.ZR"), whole.substr(0, length));
  }
}

TEST_F(FilterListTest, ChangingOnlyTheSelectionLooksTheKeyUp) {
  AddFilter(*list_, u"First");
  AddFilter(*list_, u"Second");
  ASSERT_EQ(list_->Save(), kOk);
  // The first save had no filter selected. This list was read from the file and changes nothing
  // but the selection and the switch, so the key for the profile has to be found through the name.
  Owned<IFilterList> list = NewList();
  ASSERT_EQ(list->SelectFilterByName(u"First"), kOk);
  ASSERT_EQ(list->SetFilteringEnabled(0), kOk);
  ASSERT_EQ(list->Save(), kOk);
  CZRUserFilterObj store;
  store.file_path = FiltersFile();
  EXPECT_EQ(ProfileOf(kAddresses)->filter_rows[0].key, store.FindFilterByName(kPhone.system_id, 2, "First", 0));
  uint32_t flags = 0;
  // With filtering off, the flag has to be clear in the translator as well as in the
  // configuration's option word.
  ASSERT_EQ(ZRX_dGetValue(&engine_->context(), ZRXV_TRANSLATOR_FLAGS, &flags), TranslatorCode::kOk);
  EXPECT_EQ(flags & kTranslatorFlagUserFilter, 0u);
  EXPECT_EQ(engine_->configuration().option_word1() & kOption1Filtering, 0u);
}

TEST_F(FilterListTest, BuildsConditionsFromTheListsOwnFieldsAndHandsOutIndependentCopies) {
  Owned<IConnectorFieldList> fields;
  ASSERT_EQ(list_->GetFieldList(Out(fields)), kOk);
  Owned<IConnectorField> organization;
  ASSERT_EQ(fields->FindByMapCode(kOrganization, Out(organization)), kOk);

  Owned<IFilter> filter;
  ASSERT_EQ(list_->CreateFilter(u"Built", Out(filter)), kOk);
  EXPECT_EQ(filter->CreateCondition(nullptr, nullptr), SE_E_NULL_POINTER);
  Owned<IFilterCondition> condition;
  ASSERT_EQ(filter->CreateCondition(organization.get(), Out(condition)), kOk);
  uint32_t code = 0;
  EXPECT_EQ(condition->GetOperator(&code), kOk);
  EXPECT_EQ(code, 5u);  // a text field starts as "is empty"
  uint32_t count = 9;
  EXPECT_EQ(filter->GetConditionCount(&count), kOk);
  EXPECT_EQ(count, 0u);  // made, not added

  // The condition's field is a copy of the one it was made on, and serves to make another condition.
  Owned<IConnectorField> field;
  ASSERT_EQ(condition->GetField(Out(field)), kOk);
  uint32_t map_code = 0;
  EXPECT_EQ(field->GetMapCode(&map_code), kOk);
  EXPECT_EQ(map_code, kOrganization);
  Owned<IFilterCondition> again;
  // The field came from a condition and not from the field list, yet it is accepted as the basis
  // for a new condition.
  EXPECT_EQ(filter->CreateCondition(field.get(), Out(again)), kOk);

  ASSERT_EQ(condition->SetOperator(kFilterTextEquals), kOk);
  const Char* values[] = {u"Acme"};
  ASSERT_EQ(condition->SetValues(1, values), kOk);
  Owned<IFilterCondition> copy;
  ASSERT_EQ(condition->Clone(Out(copy)), kOk);
  // Changes the original after cloning, so the two conditions now differ in their operator and can
  // be told apart by it further on.
  ASSERT_EQ(condition->SetOperator(kFilterTextEquals + 1), kOk);  // the copy keeps what it was given
  ASSERT_EQ(filter->AddCondition(copy.get()), kOk);
  // The same condition object cannot be in a filter twice, though a copy and its original can both
  // be added. The filter then holds the copy at index 0 and the original at 1.
  EXPECT_EQ(filter->AddCondition(copy.get()), SE_E_CODE_15383);
  ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
  ASSERT_EQ(filter->SetLogic(7), kOk);

  Owned<IFilter> twin;
  // Cloned while the filter still has both conditions, so the removals below show whether the twin
  // has a list of its own.
  ASSERT_EQ(filter->Clone(Out(twin)), kOk);
  // Two conditions make 0 and 1 the valid indexes; 2 and -1 are the nearest values outside.
  EXPECT_EQ(filter->RemoveCondition(2), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(filter->RemoveCondition(-1), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(filter->RemoveCondition(0), kOk);
  Owned<IFilterCondition> left;
  ASSERT_EQ(filter->GetCondition(0, Out(left)), kOk);
  EXPECT_EQ(left->GetOperator(&code), kOk);
  EXPECT_EQ(code, kFilterTextEquals + 1u);  // the second one moved up
  ASSERT_EQ(filter->RemoveAllConditions(), kOk);
  EXPECT_EQ(filter->GetConditionCount(&count), kOk);
  EXPECT_EQ(count, 0u);

  EXPECT_EQ(twin->GetConditionCount(&count), kOk);
  EXPECT_EQ(count, 2u);
  uint32_t logic = 0;
  EXPECT_EQ(twin->GetLogic(&logic), kOk);
  EXPECT_EQ(logic, 7u);  // kept as given
  EXPECT_EQ(twin->GetLogic(nullptr), SE_E_NULL_POINTER);

  // The copies belong to the list's session like the filter they came from.
  ASSERT_EQ(engine_->Shutdown(), kOk);
  EXPECT_EQ(twin->GetLogic(&logic), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(copy->GetField(Out(field)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(again->Clone(Out(copy)), SE_E_INVALID_OBJECT_STATE);
}

// Objects may outlive the session they came from. Their calls then report the state, while the
// Owned pointers still release them at the end of the test.
TEST_F(FilterListTest, EverythingButReleaseFailsOnceTheSessionIsShutDown) {
  AddFilter(*list_, u"Acme");
  Owned<IFilter> filter;
  ASSERT_EQ(list_->GetFilter(0, Out(filter)), kOk);
  ASSERT_EQ(engine_->Shutdown(), kOk);
  uint32_t count = 0;
  EXPECT_EQ(list_->GetFilterCount(&count), SE_E_INVALID_OBJECT_STATE);
  uint32_t index = 0;
  Owned<IConnectorSection> section;
  EXPECT_EQ(list_->GetConnectorSection(&index, Out(section)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(list_->Save(), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(filter->SetLogic(1), SE_E_INVALID_OBJECT_STATE);
}

TEST_F(FilterListTest, NeedsAPairedSectionWithAPartnerSectionOfItsType) {
  Owned<IFilterList> list;
  EXPECT_EQ(engine_->GetFilterList(kTodos, Out(list)), SE_E_NO_SECTIONS);
  // Starts at 9, so that the 0 found below must have been written by the call.
  uint32_t index = 9;
  Owned<IConnectorSection> section;
  ASSERT_EQ(list_->GetConnectorSection(&index, Out(section)), kOk);
  EXPECT_EQ(index, 0u);
  uint32_t sections = 0;
  EXPECT_EQ(list_->GetSectionCount(&sections), kOk);
  EXPECT_EQ(sections, 1u);
  EXPECT_EQ(list_->SelectSection(1), SE_E_INDEX_OUT_OF_RANGE);
}

// Adds runs to the filter tests: a filter is saved, Synchronize is called, and the values the fake
// translator received are examined.
class FilteredRunTest : public FilterListTest {
 protected:
  // Save is needed because a run takes the stored filter and option and not the unsaved state of
  // list_.
  void SelectAcme() {
    AddFilter(*list_, u"Acme");
    ASSERT_EQ(list_->SelectFilterByName(u"Acme"), kOk);
    ASSERT_EQ(list_->SetFilteringEnabled(1), kOk);
    ASSERT_EQ(list_->Save(), kOk);
  }
};

TEST_F(FilteredRunTest, HandsTheTranslatorTheCompiledFilter) {
  SelectAcme();
  const uint16_t key = ProfileOf(kAddresses)->filter_rows[0].key;
  std::vector<std::string> items;
  translator_.hooks["TranslateEx"] = [&](TranslatorContext&) {
    // The fake keeps its values as integers, so the pointer has to be cast back. The item texts
    // are copied during the run instead of keeping pointers into the filter.
    const auto* filter = reinterpret_cast<const CompiledUserFilter*>(translator_.values[ZRXV_USER_FILTER]);
    ASSERT_NE(filter, nullptr);
    for (const FilterItemNode* node = filter->postfix_items.head; node; node = node->next) {
      items.push_back(node->item->text);
    }
  };
  translator_.calls.clear();
  ASSERT_EQ(engine_->Synchronize(kAddresses, nullptr), kOk);
  EXPECT_THAT(translator_.calls, Contains("SetValue(25, " + std::to_string(key) + ")"));
  // Postfix order puts both operands before their operator: Organization equals Acme becomes the
  // field, the quoted value and then EQ.
  EXPECT_EQ(items, (std::vector<std::string>{"[Organization]", "'Acme'", "EQ"}));
}

TEST_F(FilteredRunTest, ARecordBasedFilterIsLeftOutOnlyWhenRecordsGoToThePartner) {
  SelectAcme();
  // The stored filter becomes one group of its condition.
  const uint16_t key = ProfileOf(kAddresses)->filter_rows[0].key;
  CZRUserFilterObj stored;
  ASSERT_EQ(stored.Load(key, FiltersFile()), 1);
  stored.logic = kLogicRecordBased;
  // The group has to be filled before the tuples are cleared, or it would be empty.
  stored.groups = {stored.tuples};
  stored.tuples.clear();
  ASSERT_EQ(stored.Save(stored.paired_system_id, stored.section_id, stored.field_list_index, stored.name, stored.flag),
            1);
  // The profile refers to the filter by key, so the altered record must have kept it, or the runs
  // below would not use this filter.
  ASSERT_EQ(stored.key, key);

  ASSERT_EQ(engine_->Synchronize(kAddresses, nullptr), kOk);
  EXPECT_EQ(translator_.values[ZRXV_FILTER_NUMBER], key);
  EXPECT_NE(translator_.values[ZRXV_USER_FILTER], 0u);

  // The filter stays as it is and the direction alone changes, so the difference between the two
  // runs comes from the direction.
  ChangeProfile(kAddresses, [](CZRXProfile& profile) { profile.direction = kSectionDirectionToPartner; });
  ASSERT_EQ(engine_->Synchronize(kAddresses, nullptr), kOk);
  // The cast through uint32_t matters where TranslatorValue is wider: the expected value is then
  // 0xFFFFFFFF and not a value with all its bits set.
  EXPECT_EQ(translator_.values[ZRXV_FILTER_NUMBER], static_cast<TranslatorValue>(static_cast<uint32_t>(-1)));
  EXPECT_EQ(translator_.values[ZRXV_USER_FILTER], 0u);
}

TEST_F(FilteredRunTest, AFilterThatCannotBeCompiledFailsTheRunBeforeItBegins) {
  SelectAcme();
  // The stored condition text loses its field's brackets.
  const uint16_t key = ProfileOf(kAddresses)->filter_rows[0].key;
  RecordFile file;
  ASSERT_EQ(RecordFileOpen(file, FiltersFile(), kRecordFileReadWrite), kTableOk);
  int32_t offset = 0;
  ASSERT_EQ(RecordFileGetKeyOffset(file, key, &offset), kTableOk);
  Bytes record = RecordFileReadAll(file, offset);
  std::string text(record.begin(), record.end());
  // Takes the last occurrence, since the record's text may contain the field name more than once.
  const size_t bracket = text.rfind("[Organization]");
  ASSERT_NE(bracket, std::string::npos);
  // A blank takes the bracket's place, so the text keeps its length and lengths stored in the
  // record still agree with it.
  text[bracket] = ' ';
  ASSERT_EQ(RecordFileRewrite(file, &offset, TextBytes(text)), kTableOk);
  // Closed before the run, which has to open the same file itself.
  ASSERT_EQ(RecordFileClose(file), kTableOk);

  translator_.calls.clear();
  EXPECT_EQ(engine_->Synchronize(kAddresses, nullptr), SE_E_FILTER_CODE_15331);
  // The error must come before a session is begun, so that no run starts without the filter the
  // user selected.
  EXPECT_THAT(translator_.calls, Not(Contains("BeginSession(1)")));
}

TEST_F(FilteredRunTest, AFilterRelativeToNowIsAppliedAnewOnEveryRun) {
  SelectAcme();
  ASSERT_EQ(engine_->Synchronize(kAddresses, nullptr), kOk);  // clears the pair's changes
  // The second run meets a fixed filter and no pending changes, hence the flag of 0. This is the
  // case that the filter on the current time is compared with.
  ASSERT_EQ(engine_->Synchronize(kAddresses, nullptr), kOk);
  EXPECT_EQ(translator_.values[ZRXV_FILTER_FLAG], 0u);

  Pair(kAppointments);
  Owned<IFilterList> list;
  ASSERT_EQ(engine_->GetFilterList(kAppointments, Out(list)), kOk);
  Owned<IFilter> filter;
  ASSERT_EQ(list->CreateFilter(u"Now", Out(filter)), kOk);
  Owned<IFilterCondition> condition;
  ASSERT_EQ(filter->CreateConditionByMapCode(kBegins, Out(condition)), kOk);
  ASSERT_EQ(condition->SetOperator(kFilterTimeAfter), kOk);
  // The text "now" stands for a moment that moves on, so the same stored filter can let through
  // different records on a later run.
  const Char* now[] = {u"now"};
  ASSERT_EQ(condition->SetValues(1, now), kOk);
  ASSERT_EQ(filter->AddCondition(condition.get()), kOk);
  ASSERT_EQ(list->AddFilter(filter.get()), kOk);
  ASSERT_EQ(list->SelectFilterByName(u"Now"), kOk);
  ASSERT_EQ(list->Save(), kOk);
  ASSERT_EQ(engine_->Synchronize(kAppointments, nullptr), kOk);
  // Again the second run is the one that counts: nothing has changed since the first, yet the flag
  // is 1 this time.
  ASSERT_EQ(engine_->Synchronize(kAppointments, nullptr), kOk);
  EXPECT_EQ(translator_.values[ZRXV_FILTER_FLAG], 1u);
}

}  // namespace
}  // namespace zrbond::test
