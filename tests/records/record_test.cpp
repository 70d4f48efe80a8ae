/*
 * Checks a record as an ordered, growing set of fields: adding them from two kinds of definition,
 * finding them by name, by label and item number or by group, and writing and locking them. Fields
 * are then read by position to see which one a lookup reached. The identifier tests work on fields
 * with fixed names or map codes and pass UTF-8 bytes with explicit lengths, while the field itself
 * holds UTF-16 text.
 */
#include "records/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/allocation_watch/allocation_watch.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

using namespace std::string_literals;

// A sample that gives no item number gets 1, which the lookups by label depend on.
RefPtr<CRecordImpl> RecordOf(const std::vector<SampleField>& fields) {
  return MakeRef<CRecordImpl>(MakeFieldLayout(DefinitionsOf(fields)));
}

TEST(RecordTest, KeepsFieldsInOrderAndAFieldOutlivesIt) {
  auto record = MakeRef<CRecordImpl>();
  ASSERT_EQ(record->AddFields(DefinitionsOf({{"First", "First Name"}}).data(), 1), kOk);
  const auto legacy =
      DefinitionsOf<LegacyFieldDefinition>({{"Last", "Last Name"}, {"Born", "Birthday", 3, 'D', 21460}});
  ASSERT_EQ(record->AddLegacyFields(legacy.data(), 2), kOk);
  // A negative count adds nothing and is no error, so the total below stays at 1 + 2 = 3.
  EXPECT_EQ(record->AddLegacyFields(legacy.data(), -1), kOk);
  EXPECT_EQ(record->AddFields(nullptr, 1), SE_E_NULL_POINTER);

  EXPECT_EQ(Got(*record, &IRecord::GetFieldCount), 3);
  EXPECT_EQ(FieldName(*FieldAt(*record, 0)), u"First Name");
  Owned<IPrivRecordField> field;
  EXPECT_EQ(record->GetFieldAt(-1, Out(field)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(record->GetFieldAt(3, Out(field)), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(record->GetFieldAt(2, Out(field)), kOk);

  uint32_t tag = 5;
  EXPECT_EQ(record->GetPrivateTag(&tag), kOk);
  EXPECT_EQ(tag, 0u);
  record->SetPrivateTag(9);
  EXPECT_EQ(record->GetPrivateTag(&tag), kOk);
  EXPECT_EQ(tag, 9u);
  EXPECT_EQ(record->GetPrivateTag(nullptr), SE_E_NULL_POINTER);

  record = nullptr;
  EXPECT_EQ(FieldName(*field), u"Birthday");
  EXPECT_EQ(field->GetItemNo(), 3);
  EXPECT_EQ(Got(*field, &IRecordField::GetType), kFieldTypeDate);
  EXPECT_EQ(Got(*field, &IRecordField::GetMapCode), 21460U);
}

TEST(RecordTest, ReadsALegacyNameNoFurtherThanItsField) {
  // 0x4141 has no zero byte, so the item number cannot pass for the terminator that the filled
  // name lacks.
  auto legacy = DefinitionsOf<LegacyFieldDefinition>({{"Label", "", 0x4141}}).front();
  std::fill(std::begin(legacy.Name), std::end(legacy.Name), 'n');
  CRecordImpl record;
  ASSERT_EQ(record.AddLegacyField(&legacy), kOk);
  EXPECT_EQ(FieldName(*FieldAt(record, 0)), std::u16string(31, u'n'));
}

TEST(RecordTest, AddsAllFieldsOrNoneWhenMemoryRunsOut) {
  const auto legacy = DefinitionsOf<LegacyFieldDefinition>({{"A", "A"}, {"B", "B"}, {"C", "C"}});
  for (const int32_t earlier : {0, 1}) {
    Result result = SE_E_OUT_OF_MEMORY;
    size_t allowed = 0;
    // Each round allows one more allocation, starting from none, until the call succeeds. A fresh
    // record each time keeps one failure from affecting the next.
    for (; result == SE_E_OUT_OF_MEMORY; ++allowed) {
      CRecordImpl record;
      ASSERT_EQ(record.AddLegacyFields(legacy.data(), earlier), kOk);
      {
        // The inner block ends the limit before the checks, which may allocate themselves.
        const AllocationWatch watch(allowed);
        result = record.AddLegacyFields(legacy.data(), 3);
      }
      // After a failure the earlier fields remain and none of the three new ones is left behind:
      // with one earlier field the count is 1, and 4 on success.
      EXPECT_EQ(Got(record, &IRecord::GetFieldCount), earlier + (result == kOk ? 3 : 0)) << allowed;
    }
    EXPECT_EQ(result, kOk);
    // The loop steps once more after success, so a value above 3 means that limits of 0, 1 and 2
    // allocations all failed first.
    EXPECT_GT(allowed, legacy.size());
  }
}

TEST(RecordTest, FindsFieldsWithoutRegardToCase) {
  const auto record = RecordOf({{"Size", "Gr\u00F6\u00DFe"}, {"Line", "Line one", 1}, {"Line", "Line two", 2}});
  Owned<IPrivRecordField> field;
  ASSERT_EQ(record->FindNamedField(u"GR\u00D6\u00DFE", Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Gr\u00F6\u00DFe");
  ASSERT_EQ(record->FindFieldByLabelAndItemNo(u"LINE", 2, Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Line two");

  // Starts non-null without a reference of its own, because a failed lookup has to clear it.
  // "Line" is a label here, not a name.
  IPrivRecordField* stale = field.get();
  EXPECT_EQ(record->FindNamedField(u"Line", &stale), SE_E_NOT_FOUND);
  EXPECT_EQ(stale, nullptr);
  EXPECT_EQ(record->FindFieldByLabelAndItemNo(u"Line", 3, Out(field)), SE_E_NOT_FOUND);
}

TEST(RecordTest, FindsAndCountsTheItemsOfAGroup) {
  // Has the head's name but not the group flag, so the lookup must pass over it although it comes
  // first.
  const auto record = RecordOf({{"Other", "Address"},
                                {.label = "Addr", .name = "Address", .attribs = kFieldFlagGroupHead},
                                {"ADDR", "Street", 2},
                                {"Addr", "City", 3},
                                {"Phone", "Phone"},
                                {"Addr", "Country", 5}});
  Owned<IPrivRecordField> item;
  // The index counts from the item after the head: index 0 is item 2, index 3 is item 5.
  ASSERT_EQ(record->FindFieldByName(u"address", 0, Out(item)), kOk);
  EXPECT_EQ(FieldName(*item), u"Street");
  ASSERT_EQ(record->FindFieldByName(u"address", 3, Out(item)), kOk);
  EXPECT_EQ(FieldName(*item), u"Country");
  // -1 would be item 1, the head itself; 2 and 4 would be items 4 and 6, which the group does not
  // have.
  for (const int32_t index : {-1, 2, 4}) {
    EXPECT_EQ(record->FindFieldByName(u"Address", index, Out(item)), SE_E_NOT_FOUND) << index;
  }
  EXPECT_EQ(record->FindFieldByName(u"Street", 0, Out(item)), SE_E_NOT_FOUND);  // not a head

  int32_t count = -1;
  EXPECT_EQ(record->CountFieldItems("addr", &count), kOk);
  // Items 2 and 3; the count stops at the gap, so item 5 is left out.
  EXPECT_EQ(count, 2);
}

// Lookups in a record of many fields go through an index; the first field that fits must still win.
TEST(RecordTest, ALargeRecordFindsTheFirstFieldThatFits) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("Field " + std::to_string(i));
  std::vector<SampleField> fields;
  // Item numbers run from 1 to 20 twice, so each label and number pair occurs at positions i and i
  // + 20. Item 7, for one, is at 6 and 26.
  for (int i = 0; i < 40; ++i) fields.push_back({.label = "Line", .name = names[i], .item_no = int16_t(1 + i % 20)});
  fields.push_back({.label = "line", .name = "FIELD 3", .item_no = 1});
  fields.push_back({.label = "Addr", .name = "Address", .attribs = kFieldFlagGroupHead});
  fields.push_back({"Addr", "Street", 2});
  const auto record = RecordOf(fields);

  Owned<IPrivRecordField> field;
  ASSERT_EQ(record->FindFieldByLabelAndItemNo(u"LINE", 7, Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Field 6");
  ASSERT_EQ(record->FindNamedField(u"field 3", Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Field 3");
  ASSERT_EQ(record->SetFieldValueByLabelAndItemNo("line", 20, u"twenty", 0, kKeepAttribsEx), kOk);
  EXPECT_EQ(FieldText(*FieldAt(*record, 19)), u"twenty");
  EXPECT_EQ(FieldText(*FieldAt(*record, 39)), std::nullopt);
  EXPECT_EQ(record->SetNamedFieldValue("Field 40", u"", 0), SE_E_NOT_FOUND);
  int32_t count = -1;
  EXPECT_EQ(record->CountFieldItems("Line", &count), kOk);
  // Items 2 to 20 make 19; the second run of the same numbers adds nothing.
  EXPECT_EQ(count, 19);
  ASSERT_EQ(record->FindFieldByName(u"ADDRESS", 0, Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Street");

  // Fields added after a lookup are found too, behind those that were there.
  ASSERT_EQ(record->AddFields(DefinitionsOf({{"Line", "Field 2", 21}, {"Late", "Late"}}).data(), 2), kOk);
  ASSERT_EQ(record->FindFieldByLabelAndItemNo(u"Line", 21, Out(field)), kOk);
  EXPECT_EQ(FieldName(*field), u"Field 2");
  ASSERT_EQ(record->FindNamedField(u"Field 2", Out(field)), kOk);
  // Item number 3 marks the field at position 2; the one just added under the same name has 21.
  EXPECT_EQ(field->GetItemNo(), 3);
  EXPECT_EQ(record->SetNamedFieldValue("late", u"found", 0), kOk);
}

TEST(RecordTest, ALockedFieldRefusesTheTextButTakesTheState) {
  const auto record = RecordOf({{.label = "Id", .name = "Identifier", .attribs = kFieldFlagLocked}, {"Note", "Notes"}});
  // The flag by itself does not lock: the text can be set until SetFlaggedFieldsLocked is called.
  ASSERT_EQ(record->SetFieldValueByLabelAndItemNo("id", 1, u"old", kFieldStateUnchanged, kKeepAttribsEx), kOk);
  record->SetFlaggedFieldsLocked(kFieldLocked);

  EXPECT_EQ(record->SetNamedFieldValue("Identifier", u"new", kFieldStateChanged), SE_E_FIELD_READ_ONLY);
  EXPECT_EQ(FieldText(*FieldAt(*record, 0)), u"old");
  // The call reports the refusal, yet the state passed with it is stored.
  EXPECT_EQ(Got(*FieldAt(*record, 0), &IRecordField::GetState), kFieldStateChanged);
  EXPECT_EQ(record->SetNamedFieldValue("Notes", u"free", 0), kOk);
  EXPECT_EQ(record->SetNamedFieldValue("Note", u"", 0), SE_E_NOT_FOUND);

  record->SetFieldsLocked(kFieldLocked);
  EXPECT_EQ(record->SetNamedFieldValue("Notes", u"", 0), SE_E_FIELD_READ_ONLY);
  record->SetFieldsLocked(2);  // only 1 locks
  EXPECT_EQ(record->SetNamedFieldValue("Identifier", u"new", 0), kOk);
}

TEST(RecordTest, MakesItsRecurrenceFieldOnce) {
  const auto record = RecordOf({{"Subject", "Subject"}});
  Owned<IPrivRecordField> none;
  // Finding does not create the field, getting does; from then on both hand out the same one.
  EXPECT_EQ(record->FindRepeatField(Out(none)), SE_E_NOT_FOUND);

  const auto field = GotOwned(*record, &IPrivRecord::GetRepeatField);
  EXPECT_EQ(GotOwned(*record, &IPrivRecord::GetRepeatField), field);
  EXPECT_EQ(GotOwned(*record, &IPrivRecord::FindRepeatField), field);
  EXPECT_EQ(Got(*record, &IRecord::GetFieldCount), 2);
  EXPECT_EQ(FieldName(*field), u"Repeat");
  EXPECT_EQ(Got(*field, &IRecordField::GetType), kFieldTypeRecurrence);
  EXPECT_EQ(Got(*field, &IRecordField::GetFlags), 0x20U);
  EXPECT_EQ(Got(*field, &IRecordField::GetMapCode), 0xFFFFFFFFU);
}

TEST(RecordIdentifierTest, IsReadAsUtf8WithoutATerminator) {
  const auto record = RecordOf({{"a", "_uniqueid"}, {"b", "_FolderID"}});
  // The five bytes are c, a, f and the two of the accented letter, so reading stops before the
  // blank.
  ASSERT_EQ(record->SetUniqueID("caf\u00E9 and more", 5), kOk);
  EXPECT_EQ(FieldText(*FieldAt(*record, 0)), u"caf\u00E9");

  const struct {
    // With 6 the terminator fits; with 5 the identifier fills the space without one; with 4 those
    // four bytes are zeroed and nothing is copied. The length comes back as 5 each time.
    int32_t capacity;
    Result result;
    std::string buffer;
  } cases[] = {
      {6, kOk, "caf\u00E9\0?"s},
      {5, kOk, "caf\u00E9??"s},
      {4, SE_E_BUFFER_TOO_SMALL, "\0\0\0\0???"s},
  };
  for (const auto& [capacity, result, expected] : cases) {
    std::string buffer(7, '?');
    int32_t length = capacity;
    EXPECT_EQ(record->GetUniqueID(buffer.data(), &length), result);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(length, 5);
  }
}

TEST(RecordIdentifierTest, TellsAMissingFieldFromAMissingText) {
  const auto record = RecordOf({{"b", "_FolderID"}});
  std::string buffer = "kept";
  int32_t length = 4;
  // Without the field, kOk comes back and buffer and length stay as they were, so the result alone
  // does not show that an identifier was read.
  EXPECT_EQ(record->GetUniqueID(buffer.data(), &length), kOk);
  EXPECT_EQ(record->GetFolderID(buffer.data(), &length), SE_E_CODE_15341);
  EXPECT_EQ(buffer, "kept");
  EXPECT_EQ(length, 4);
  EXPECT_EQ(record->SetUniqueID("x", 1), SE_E_NOT_FOUND);

  length = 0;
  EXPECT_EQ(record->GetFolderID(buffer.data(), &length), SE_E_NULL_POINTER);
  EXPECT_EQ(record->SetFolderID("x", 0), SE_E_NULL_POINTER);
}

TEST(RecordIdentifierTest, SettingGetsPastTheLockAndLeavesItLocked) {
  const auto record = RecordOf({{"b", "_FolderID"}});
  const std::string long_identifier(2000, 'f');
  ASSERT_EQ(record->SetFolderID("first", 5), kOk);
  // The identifier call leaves the field locked to SetText, while the next identifier call still
  // gets through.
  EXPECT_EQ(FieldAt(*record, 0)->SetText(u"other"), SE_E_FIELD_READ_ONLY);
  ASSERT_EQ(record->SetFolderID(long_identifier.data(), 2000), kOk);

  std::string buffer(2000, '?');
  int32_t length = 2000;
  EXPECT_EQ(record->GetFolderID(buffer.data(), &length), kOk);
  EXPECT_EQ(buffer, long_identifier);
}

TEST(RecordIdentifierTest, TheRecordIdIsSetByMapCodeAndReadByName) {
  const SampleField named{.label = "a", .name = "_RecordID", .map_code = 21110};
  // The name alone is not enough: with map code 21110 the field does not take the identifier.
  EXPECT_EQ(RecordOf({named})->SetRecordID("7", 1), SE_E_NOT_FOUND);

  for (const int32_t map_code : {17210, 19130, 28010, 24010, 25030}) {
    const auto record = RecordOf({named, {.label = "b", .name = "Key", .map_code = map_code}});
    ASSERT_EQ(record->SetNamedFieldValue("_RecordID", u"n", 0), kOk);
    EXPECT_EQ(record->SetRecordID("7", 1), kOk) << map_code;
    EXPECT_EQ(FieldText(*FieldAt(*record, 1)), u"7");

    char identifier = 0;
    int32_t length = 1;
    // Setting went to Key by its map code, but reading goes to _RecordID by name, so the answer is
    // 'n' and not the 7 just set.
    EXPECT_EQ(record->GetRecordID(&identifier, &length), kOk);
    EXPECT_EQ(identifier, 'n');
  }
}

}  // namespace
}  // namespace zrbond::test
