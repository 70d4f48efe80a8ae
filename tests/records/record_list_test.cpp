/*
 * Checks how a list makes, hands out and releases records, and what that costs in memory. Calls
 * that add a record return a pointer that the list still owns, while those that get one give the
 * caller a reference, held here in an Owned. The two allocation tests prepare their data before
 * they start the watch, so its figures cover just the calls under test.
 */
#include "records/record_list.h"

#include <gtest/gtest.h>

#include "support/allocation_watch/allocation_watch.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

TEST(RecordListTest, OutlivesItsDefinitionsAndItsRecordsOutliveIt) {
  Owned<IRecordList> list(new CRecordListImpl(DefinitionsOf({{"Note", "Notes"}})));
  for (const uint32_t tag : {10, 11})
    EXPECT_EQ(Got(*list, &IRecordList::AddNewRecord)->SetTag(tag), kOk);  // not ours to release
  EXPECT_EQ(Got(*list, &IRecordList::GetCount), 2);

  Owned<IRecord> record;
  EXPECT_EQ(list->GetRecord(2, Out(record)), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(list->GetRecord(1, Out(record)), kOk);
  // The record keeps its tag and field names without the list: index 1 still answers with the
  // second tag, 11.
  list.reset();
  EXPECT_EQ(Got(*record, &IRecord::GetTag), 11U);
  EXPECT_EQ(FieldName(*FieldAt(*record, 0)), u"Notes");
}

TEST(RecordListTest, MakesNoNewRecordWithoutDefinitions) {
  IRecord* record = nullptr;
  EXPECT_EQ(CRecordListImpl().AddNewRecord(&record), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(CRecordListImpl(DefinitionsOf({})).AddNewRecord(&record), SE_E_INVALID_OBJECT_STATE);
}

TEST(RecordListTest, NoticesWhenTheTranslatorReusesItsArrayForOtherFields) {
  CRecordListImpl list;
  auto definitions = DefinitionsOf({{"A", "Before"}, {"B", "Second"}});
  IPrivRecord* before = nullptr;
  IPrivRecord* after = nullptr;
  IPrivRecord* shorter = nullptr;
  ASSERT_EQ(list.AddRecordFromDefinitions(&before, definitions.data(), 2), kOk);
  // Overwritten in place, so address and count match the first call and only the content tells the
  // difference.
  SetFixedText(definitions[0].Name, "After");
  ASSERT_EQ(list.AddRecordFromDefinitions(&after, definitions.data(), 2), kOk);
  ASSERT_EQ(list.AddRecordFromDefinitions(&shorter, definitions.data(), 1), kOk);

  EXPECT_EQ(FieldName(*FieldAt(*before, 0)), u"Before");
  EXPECT_EQ(FieldName(*FieldAt(*after, 0)), u"After");
  EXPECT_EQ(Got(*shorter, &IRecord::GetFieldCount), 1);
}

TEST(RecordListTest, OnlyAConfirmationListHasConfirmationRecords) {
  using enum CRecordListImpl::Holds;
  const auto legacy = DefinitionsOf<LegacyFieldDefinition>({{"Note", "Notes"}});
  for (const auto holds : {kPlainRecords, kConfirmationRecords}) {
    CRecordListImpl list(holds);
    IPrivRecord* added = nullptr;
    ASSERT_EQ(list.AddRecordFromLegacy(&added, legacy.data(), 1), kOk);

    Owned<IConfirmationRecord> record;
    // A plain list answers kOk as well and leaves the pointer null, so a caller has to test the
    // pointer, not the result.
    EXPECT_EQ(list.GetConfirmationRecord(0, Out(record)), kOk);
    EXPECT_EQ(record != nullptr, holds == kConfirmationRecords);
    record.reset();
    // The list, Share and AddRef hold one reference each, which makes 3; a fourth would mean that
    // the released confirmation record still held one.
    EXPECT_EQ(RefPtr<IPrivRecord>::Share(added)->AddRef(), 3U);  // so the list's is the only other reference
    added->Release();
  }
}

TEST(RecordListTest, AFieldOfALongListCostsOneSmallAllocation) {
  constexpr size_t kRecords = 1000;
  constexpr size_t kFields = 30;
  const auto legacy = DefinitionsOf<LegacyFieldDefinition>(std::vector<SampleField>(kFields, {"Label", "A Name"}));
  CRecordListImpl list;
  IPrivRecord* record = nullptr;

  const AllocationWatch watch;
  for (size_t made = 0; made < kRecords; ++made) {
    ASSERT_EQ(list.AddRecordFromLegacy(&record, legacy.data(), kFields), kOk);
  }
  // Fewer than 35 allocations a record on average: one for each of the 30 fields, the rest for the
  // record and the growth of the list.
  EXPECT_LT(watch.count(), kRecords * (kFields + 5));
  // Each call converts its 30 legacy definitions and frees the result; this passing cost is taken
  // off before the limit of 200 bytes a field applies.
  const size_t converted_and_freed = kRecords * kFields * sizeof(FieldDefinition);
  EXPECT_LT(watch.bytes() - converted_and_freed, kRecords * kFields * 200);
}

TEST(RecordListTest, ALookupConvertsOnlyItsKey) {
  // Strings of this length need memory of their own, so converting all 100 fields would go far
  // over the limit of 10 allocations.
  const SampleField field{"A label too long to be kept inline", "A name too long to be kept inline"};
  CRecordImpl record(MakeFieldLayout(DefinitionsOf(std::vector<SampleField>(100, field))));
  Owned<IPrivRecordField> found;

  const AllocationWatch watch;
  EXPECT_EQ(record.FindNamedField(u"Missing", Out(found)), SE_E_NOT_FOUND);
  EXPECT_EQ(record.SetFieldValueByLabelAndItemNo("Missing", 1, u"", 0, 0), SE_E_NOT_FOUND);
  EXPECT_LT(watch.count(), 10U);
}

}  // namespace
}  // namespace zrbond::test
