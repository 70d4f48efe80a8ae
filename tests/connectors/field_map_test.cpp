#include "connectors/field_map/field_map.h"

#include <gtest/gtest.h>

#include "connectors/fields/connector_field.h"
#include "runtime/profile/profile.h"
#include "support/connectors_fixture/open_configuration.h"
#include "support/table_fixtures/table_fixtures.h"
#include "tables/maps/map_search.h"
#include "tables/table_walks.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

using standin::kDesk;
using standin::kPhone;
using Values = std::vector<std::u16string>;

constexpr int kDeskAddresses = 1;  // section ids
constexpr int kPhoneContacts = 2;
constexpr uint32_t kSectionRefreshesFields = 0x800;

// Desk's addresses, paired with Phone's.
class FieldMapTest : public test::ConnectorsFixture {
 protected:
  // The profile file has to exist before a map loads. Save stores it under the number of the
  // addresses section, which is the section that Load opens by default.
  void SetUp() override {
    CZRXProfile profile(configuration().GetProfilePath());
    profile.main_system_id = kDesk.system_id;
    profile.section_count = 4;
    ASSERT_EQ(profile.CreateZPFFile(), kProfileOk);
    ASSERT_TRUE(profile.ReadWriteHeader(true));
    profile.partner_system_id = kPhone.system_id;
    ASSERT_EQ(profile.Save(ProfileNumber(kDesk.sections.addresses)), kProfileOk);
  }

  // reset receives the finished new object, so the old map goes after its successor is built but
  // before that one loads. Unsaved edits go with the old map, and IncompleteMapIsNotSaved relies
  // on this to see the stored state again.
  [[nodiscard]] Result Load(int32_t section = kDesk.sections.addresses) {
    map_.reset(root().Adopt(new CFieldMapImpl(tables_handle(), section, configuration(), sessions())));
    return map_->Load(true);
  }

  // A failed ASSERT_EQ leaves this helper but not the calling test. The reload uses the default
  // section, so the helper suits maps of Desk's addresses.
  void SaveAndLoadAgain() {
    int32_t saved = 0;
    ASSERT_EQ(map_->Save(&saved), kOk);
    ASSERT_EQ(saved, 1);
    Reopen();
    ASSERT_EQ(Load(), kOk);
  }

  using GetList = Result (IFieldMap::*)(IConnectorFieldList**);

  // The pointer to member lets one loop read either side. Records are copied out, so the result
  // stays usable after the list and its field objects are released.
  std::vector<FieldRecord> Fields(GetList get) {
    Owned<IConnectorFieldList> list;
    EXPECT_EQ((*map_.*get)(Out(list)), kOk);
    std::vector<FieldRecord> fields;
    // The number of records read so far is the next index: the loop asks for 0, 1, 2 and so on,
    // and ends at the first index that GetItem refuses. A null list skips it.
    for (Owned<IConnectorField> field;
         list && Succeeded(list->GetItem(static_cast<int32_t>(fields.size()), Out(field)));) {
      fields.push_back(*RecordOfField(field.get()));
    }
    return fields;
  }

  // An object for the field of that name, which lives as long as the test.
  IConnectorField* Field(GetList get, std::string_view name) {
    // The first field of that name wins. The object is built from a copied record and is not one
    // the map handed out, so the map has to recognise the field by its contents.
    for (const FieldRecord& field : Fields(get)) {
      if (FixedText(field.Name) == name) return held_.emplace_back(new CConnectorFieldImpl(field)).get();
    }
    ADD_FAILURE() << "no field " << name;
    return nullptr;
  }
  IConnectorField* A(std::string_view name) { return Field(&IFieldMap::GetFieldListA, name); }
  IConnectorField* B(std::string_view name) { return Field(&IFieldMap::GetFieldListB, name); }

  // GetMappedIndex answers with a position in list B, or -1 for a field without a partner, which
  // becomes the empty string here. A position outside list B makes at() throw.
  std::string PartnerOf(std::string_view name) {
    int32_t index = 0;
    EXPECT_EQ(map_->GetMappedIndex(A(name), &index), kOk);
    return index == -1 ? "" : std::string(FixedText(Fields(&IFieldMap::GetFieldListB).at(index).Name));
  }

  // A failed lookup gives an empty vector, so a test that cares about the result code calls
  // GetMatchedValues itself.
  Values MatchedValues(std::string_view name, const Char* value) {
    Owned<IFieldValueList> list;
    Values values;
    if (Failed(map_->GetMatchedValues(A(name), value, Out(list)))) return values;
    for (const auto& found : static_cast<CFieldValueListImpl&>(*list).values()) values.push_back(found.text);
    return values;
  }

  // Asks with Desk first. The direction tells whether the stored map runs that way (kAToB) or from
  // Phone to Desk (kBToA).
  int StoredMapId(MapDirection* direction = nullptr) {
    return ZRTBFindFieldMap(tables(), kDesk.system_id, kDeskAddresses, kPhone.system_id, kPhoneContacts, direction);
  }

  // The changed list goes back to the index it was found at, so maps that refer to the list by
  // index still reach it.
  void ChangeFields(const standin::SampleConnector& connector, int section_id,
                    const std::function<void(std::vector<FieldRecord>&)>& change) {
    FieldList list;
    const int index = FindFieldList(tables(), connector.system_id, kSectionTypeAddresses, section_id, &list);
    change(list.fields);
    ASSERT_EQ(ZRTBWriteFieldList(tables(), index, list), kTableOk);
  }

  // From now on Desk reports its address fields in reverse order, after a new one.
  void LetDeskReorderItsFields() {
    ChangeSystem(kDesk, [](System& system) { system.sections[0].SectionAttrib |= kSectionRefreshesFields; });
    FieldList list;
    FindFieldList(tables(), kDesk.system_id, kSectionTypeAddresses, kDeskAddresses, &list);
    list.fields.push_back(test::MakeField({0, "Pet"}));
    // The list in the tables stays as it was and just the host's answer changes. The lambda owns a
    // copy of the records, since it runs after this helper has returned.
    host().On(kZRUpdateFields, [fields = list.fields](FieldUpdateRequestBlock* request) {
      auto reply = platform::GlobalBlock::Allocate(fields.size() * sizeof(FieldRecord));
      // With stored fields a, b, c the reply is Pet, c, b, a. Pet takes position 0, and stored
      // field i of n moves to position n - i.
      std::reverse_copy(fields.begin(), fields.end(), reply.as<FieldRecord>());
      *request->fields = reply.Release();
      *request->field_count = static_cast<uint32_t>(fields.size());
      return 0;
    });
  }

  // Members of this class are destroyed before the base fixture, and held_ goes before map_.
  Owned<CFieldMapImpl> map_;
  std::vector<Owned<IConnectorField>> held_;
};

TEST_F(FieldMapTest, FirstLoadStoresATemplateOfTheDefaultMap) {
  ASSERT_EQ(Load(), kOk);
  EXPECT_EQ(PartnerOf("Last Name"), "Surname");
  EXPECT_EQ(PartnerOf("Nickname"), "");
  FieldMap stored;
  ASSERT_EQ(ZRTBReadFieldMap(tables(), StoredMapId(), nullptr, &stored), kTableOk);
  EXPECT_EQ(FixedText(stored.head.name), "Template");

  const int map_count = ZRTBGetFieldMapCount(tables());
  // The second load must find the stored template; adding another one would raise the count.
  ASSERT_EQ(Load(), kOk);
  EXPECT_EQ(ZRTBGetFieldMapCount(tables()), map_count);
}

// Nickname takes Given Name away from First Name, so one MapField call changes two pairs. The
// refused calls must leave their pairs alone, which Company shows by still having Organization
// after the reload.
TEST_F(FieldMapTest, SavedPairsAndValuesComeBackUntilTheyAreReset) {
  ASSERT_EQ(Load(), kOk);
  ASSERT_EQ(map_->BuildDefaultValueMaps(), kOk);
  EXPECT_EQ(MatchedValues("Category", u"Family"), Values{u"Home"});

  EXPECT_EQ(map_->MapField(A("Nickname"), B("Given Name")), kOk);
  EXPECT_EQ(map_->MapField(A("Company"), B("Date of Birth")), SE_E_CODE_15352);
  // A field of list B in the place of the A field is looked up in list A and not found there.
  EXPECT_EQ(map_->MapField(B("Surname"), B("Surname")), SE_E_NOT_FOUND);
  EXPECT_EQ(map_->UnmapField(A("Notes")), kOk);
  EXPECT_EQ(map_->SetValueMatch(A("Category"), u"Family", u"Friends"), kOk);
  SaveAndLoadAgain();

  EXPECT_EQ(PartnerOf("Nickname"), "Given Name");
  EXPECT_EQ(PartnerOf("First Name"), "");
  EXPECT_EQ(PartnerOf("Notes"), "");
  EXPECT_EQ(PartnerOf("Company"), "Organization");
  EXPECT_EQ(MatchedValues("Category", u"Family"), Values{u"Friends"});
  CZRXProfile profile(configuration().GetProfilePath());
  ASSERT_EQ(profile.Load(ProfileNumber(kDesk.sections.addresses)), kProfileOk);
  EXPECT_NE(profile.changes_since_sync & 0x200000, 0U);

  // The reset undoes the pairs that were saved and loaded again, not just the edits made since the
  // load.
  EXPECT_EQ(map_->ResetToDefault(), kOk);
  EXPECT_EQ(PartnerOf("First Name"), "Given Name");
  EXPECT_EQ(PartnerOf("Nickname"), "");
}

TEST_F(FieldMapTest, IncompleteMapIsNotSaved) {
  ASSERT_EQ(Load(), kOk);
  // Without a partner for Last Name the map counts as incomplete, so Save refuses it and the
  // stored pair stays in force for the next Load.
  ASSERT_EQ(map_->UnmapField(A("Last Name")), kOk);
  int32_t answer = 1;
  EXPECT_EQ(map_->IsComplete(&answer), kOk);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(map_->Save(&answer), MakeResult(0x80043B21));

  ASSERT_EQ(Load(), kOk);
  EXPECT_EQ(PartnerOf("Last Name"), "Surname");
}

// The map is first stored from Phone to Desk, and a second configuration record is added that is a
// copy of the first one. Saving must turn the map in place, under the same id, and turn the copy
// with it; otherwise the copy would read the turned entries the wrong way round.
TEST_F(FieldMapTest, MapStoredTheOtherWayRoundIsTurnedWithThoseThatShareIt) {
  ASSERT_EQ(ZRTBCreateDefaultMapsForSystems(tables(), kPhone.system_id, kDesk.system_id), kTableOk);
  MapDirection direction{};
  const int id = StoredMapId(&direction);
  ASSERT_EQ(direction, MapDirection::kBToA);
  MapConfigRecord sharing{};
  ASSERT_EQ(ZRTBReadFieldMap(tables(), id, &sharing, nullptr), kTableOk);
  const int sharing_id = ZRTBFindFreeFieldMapId(tables());
  ASSERT_EQ(ZRTBAddFieldMap(tables(), sharing_id, &sharing, nullptr), kTableOk);

  ASSERT_EQ(Load(), kOk);
  EXPECT_EQ(PartnerOf("Company"), "Organization");
  EXPECT_EQ(map_->ResetToDefault(), kOk);
  SaveAndLoadAgain();

  EXPECT_EQ(PartnerOf("Company"), "Organization");
  EXPECT_EQ(StoredMapId(&direction), id);
  EXPECT_EQ(direction, MapDirection::kAToB);
  ASSERT_EQ(ZRTBReadFieldMap(tables(), sharing_id, &sharing, nullptr), kTableOk);
  // The copy had Phone as its source when it was added. Unary plus yields a plain value, so
  // EXPECT_EQ does not bind a reference to the member itself.
  EXPECT_EQ(+sharing.source.system, kDesk.system_id);
}

// Entries are positions in a field list, so a changed order would shift each pair to a wrong field
// unless the map translates them. The test goes through the three places where this matters:
// loading, resetting to the default, and saving.
TEST_F(FieldMapTest, PairsFollowFieldsThatTheConnectorMoves) {
  LetDeskReorderItsFields();
  ASSERT_EQ(Load(), kOk);
  EXPECT_EQ(PartnerOf("Company"), "Organization");
  EXPECT_EQ(map_->ResetToDefault(), kOk);  // from a base map that knows only the stored order
  EXPECT_EQ(PartnerOf("Company"), "Organization");

  EXPECT_EQ(map_->MapField(A("Pet"), B("Ringtone")), kOk);
  // The host no longer reports Pet after this, so finding Pet again shows that Save stored the new
  // field list together with the map.
  host().Forget(kZRUpdateFields);
  SaveAndLoadAgain();
  EXPECT_EQ(PartnerOf("Pet"), "Ringtone");
  EXPECT_EQ(PartnerOf("Company"), "Organization");
}

// New entries are written for the new field order. Stored beside a list in the old order they
// would pair the wrong fields, so when the list cannot be written the entries must stay as they
// were.
TEST_F(FieldMapTest, MapIsNotWrittenWhenItsListCannotBe) {
  LetDeskReorderItsFields();
  ASSERT_EQ(Load(), kOk);
  FieldMap before;
  FieldMap after;
  ASSERT_EQ(ZRTBReadFieldMap(tables(), StoredMapId(), nullptr, &before), kTableOk);
  ASSERT_EQ(ZRTBDeleteFieldList(tables(), before.head.source_list), kTableOk);

  // Starts at 1 so that the 0 has to come from Save. The call itself returns kOk, and the caller
  // learns from this value that nothing was stored.
  int32_t saved = 1;
  EXPECT_EQ(map_->Save(&saved), kOk);
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(ZRTBReadFieldMap(tables(), StoredMapId(), nullptr, &after), kTableOk);
  EXPECT_EQ(after.entries, before.entries);
}

TEST_F(FieldMapTest, SecondSectionOfTheSameTypeHasAMapOfItsOwn) {
  constexpr int kSimCard = 9;
  ASSERT_EQ(Load(), kOk);
  ChangeSystem(kPhone, [](System& system) {
    system.sections.push_back(system.sections[kPhone.sections.addresses]);
    system.sections.back().SectionID = kSimCard;
  });
  // The new section has a single field called Name, so the partner of Last Name tells which
  // section the map is using: Surname for the first, Name for this one.
  const FieldList list = test::MakeFieldList(kPhone.system_id, kSimCard, kSectionTypeAddresses, {{21020, "Name"}});
  ASSERT_EQ(ZRTBAddFieldList(tables(), ZRTBFindFreeFieldList(tables()), list), kTableOk);
  ASSERT_EQ(Load(), kOk);

  int32_t number = 0;
  EXPECT_EQ(map_->GetMatchingSectionCount(&number), kOk);
  EXPECT_EQ(number, 2);
  // Matching sections are numbered from 0, so with two of them 1 is the last valid choice.
  EXPECT_EQ(map_->SelectSectionB(2), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(map_->SelectSectionB(1), kOk);
  Owned<IConnectorSection> section;
  EXPECT_EQ(map_->GetSectionB(&number, Out(section)), kOk);
  // GetSectionB reports the position among Phone's sections, here that of the section pushed to
  // the back, and not the number given to SelectSectionB.
  EXPECT_EQ(number, 4);
  Owned<IConnectorSection> own;
  EXPECT_EQ(map_->GetSectionA(nullptr), SE_E_NULL_POINTER);
  ASSERT_EQ(map_->GetSectionA(Out(own)), kOk);
  uint32_t type = 0;
  uint32_t subtype = 0;
  EXPECT_EQ(own->GetSectionType(&type, &subtype), kOk);
  EXPECT_EQ(type, static_cast<uint32_t>(kSectionTypeAddresses));
  EXPECT_EQ(PartnerOf("Last Name"), "Name");
  EXPECT_EQ(map_->MapField(A("Last Name"), B("Name")), kOk);
  SaveAndLoadAgain();

  // The selection is not kept: a new map starts with the first matching section, whose own pairs
  // are unaffected by what was saved for the second.
  EXPECT_EQ(PartnerOf("Last Name"), "Surname");
  uint32_t access = 0;
  EXPECT_EQ(section->GetAccessType(&access), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(own->GetAccessType(&access), SE_E_INVALID_OBJECT_STATE);  // both died with their map
}

TEST_F(FieldMapTest, ValueMapsFollowThePairing) {
  ChangeFields(kDesk, kDeskAddresses, [](auto& fields) { fields.back().Attribs |= kFieldFixedList; });  // Nickname
  host().On(kZRQueryFieldValues, [&](FieldValuesRequest* request) {
    FieldRecord field = *request->field;
    if (FixedText(field.Label) == "Nickname") SetFixedText(field.Label, "Category");
    request->field = &field;
    return host().CallStandIn(kZRQueryFieldValues, request);
  });
  ASSERT_EQ(Load(), kOk);
  ASSERT_EQ(map_->BuildDefaultValueMaps(), kOk);

  ASSERT_EQ(map_->MapField(A("Nickname"), B("Group")), kOk);
  ASSERT_EQ(map_->UnmapField(A("Category")), kOk);  // the former partner must not take Group's values along
  // No build call stands between MapField and this lookup, so the pairing itself has to provide
  // the value map.
  EXPECT_EQ(MatchedValues("Nickname", u"Business"), Values{u"Work"});
  EXPECT_EQ(map_->BuildValueMap(A("Category")), SE_E_NOT_FOUND);

  ASSERT_EQ(map_->MapField(A("Nickname"), B("Ringtone")), kOk);
  Owned<IFieldValueList> values;
  EXPECT_EQ(map_->GetMatchedValues(A("Nickname"), u"Business", Out(values)), SE_E_NOT_FOUND);
  // Both pointers are valid here. SE_E_NULL_POINTER is what the map answers for Company, unlike
  // the SE_E_NOT_FOUND of a missing value map.
  EXPECT_EQ(map_->QueryFieldValues(A("Company"), Out(values)), SE_E_NULL_POINTER);
  host().Answer(kZRQueryFieldValues, 4153);
  EXPECT_EQ(map_->QueryFieldValues(B("Group"), Out(values)), SE_E_CONNECTOR_NO_DATA);
}

TEST_F(FieldMapTest, LoadReportsWhatThePairLacks) {
  int32_t complete = 1;
  EXPECT_EQ(Load(4), SE_E_FIELD_MAP_NOT_LOADED);
  EXPECT_EQ(map_->ResetToDefault(), SE_E_FIELD_MAP_NOT_LOADED);
  EXPECT_EQ(map_->GetSectionA(nullptr), SE_E_FIELD_MAP_NOT_LOADED);  // loading is checked before the pointer
  EXPECT_EQ(map_->IsComplete(&complete), kOk);
  EXPECT_EQ(complete, 0);
  EXPECT_EQ(Load(kDesk.sections.todos), SE_E_NO_FIELD_LIST);  // it has no partner

  ChangeSystem(kPhone, [](System& system) { system.sections[kPhone.sections.addresses].SectionType = 6; });
  EXPECT_EQ(Load(), SE_E_FIELD_MAP_NOT_LOADED);
  // None of the failed loads may leave a template behind.
  EXPECT_EQ(ZRTBGetFieldMapCount(tables()), 0);
}

TEST_F(FieldMapTest, MapThatOutlivesTheEngineTouchesNothingOfIt) {
  ASSERT_EQ(Load(), kOk);
  // The field has to be fetched while the engine exists, because A() asks the map for its list.
  IConnectorField* category = A("Category");
  DestroyEngine();

  Owned<IFieldValueList> values;
  int32_t saved = 0;
  EXPECT_EQ(map_->QueryFieldValues(category, Out(values)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(map_->BuildValueMap(category), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(map_->GetMatchedValues(category, u"Family", Out(values)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(map_->Save(&saved), SE_E_INVALID_OBJECT_STATE);
}

}  // namespace
}  // namespace zrbond
