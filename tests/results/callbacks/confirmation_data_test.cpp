/*
 * Plays both users of the confirmation data: the translator, which describes fields and adds
 * records for each connector, and the host, which reads those records and answers them. Both work
 * on one object through separate interfaces, so what one side writes is checked from the other.
 * Records are kept by connector, then by kind, then by index. Field definitions have to be given
 * before records are added, since records get their fields from them.
 */
#include "results/callbacks/confirmation_data.h"

#include <gtest/gtest.h>

#include <string>

#include "records/record.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

constexpr Guid kDesk{1};
constexpr Guid kPhone{2};

class ConfirmationDataTest : public testing::Test {
 protected:
  void Define(const Guid& connector, const std::vector<SampleField>& fields) {
    const auto legacy = DefinitionsOf<LegacyFieldDefinition>(fields);
    EXPECT_EQ(translator_.SetFieldDefinitions(&connector, legacy.data(), legacy.size()), kOk);
  }

  // The count starts at -1, so a call that succeeds without setting it is noticed.
  int32_t CountOf(const Guid& connector, int32_t kind) {
    int32_t count = -1;
    EXPECT_EQ(host_.GetRecordCount(&connector, kind, &count), kOk);
    return count;
  }

  Owned<IConfirmationRecord> RecordOf(const Guid& connector, int32_t index, int32_t kind) {
    Owned<IConfirmationRecord> record;
    EXPECT_EQ(host_.GetRecord(&connector, index, kind, nullptr, Out(record)), kOk);
    return record;
  }

  // Members are initialised in the order of their declaration, so the object has to stand before
  // the two references bound to it.
  CConfirmationDataImpl data_;
  IPrivConfirmationData& translator_ = data_;
  IConfirmationData& host_ = data_;
};

TEST_F(ConfirmationDataTest, TheHostReadsAChangeAndRefusesIt) {
  Define(kDesk, {{"Note", "Notes"}});
  ASSERT_EQ(translator_.AddRecords(&kDesk, kConfirmChanged, 3), kOk);
  Owned<IPrivRecord> filled;
  Owned<IPrivRecord> filled_pair;
  // The paired record comes before the record itself, here as in the host's GetRecord. Swapping
  // the two would swap "old" and "new" below.
  ASSERT_EQ(translator_.GetConfirmationRecord(&kDesk, 2, kConfirmChanged, Out(filled_pair), Out(filled)), kOk);
  ASSERT_EQ(filled->SetNamedFieldValue("Notes", u"new", kFieldStateChanged), kOk);
  ASSERT_EQ(filled_pair->SetNamedFieldValue("Notes", u"old", kFieldStateChanged), kOk);

  Owned<IRecord> paired;
  Owned<IConfirmationRecord> record;
  ASSERT_EQ(host_.GetRecord(&kDesk, 2, kConfirmChanged, Out(paired), Out(record)), kOk);
  EXPECT_EQ(FieldText(*FieldAt(*record, 0)), u"new");
  EXPECT_EQ(FieldText(*FieldAt(*paired, 0)), u"old");
  EXPECT_EQ(Got(*paired, &IRecord::GetTag), 2U);
  ASSERT_EQ(record->SetConfirmation(kConfirmationRefused), kOk);

  // A record starts out confirmed, with 1. Refusing record 2 sets that one to 0 and leaves its
  // neighbour alone.
  EXPECT_EQ(Got(*RecordOf(kDesk, 1, kConfirmChanged), &IConfirmationRecord::GetConfirmation), 1U);
  EXPECT_EQ(Got(*RecordOf(kDesk, 2, kConfirmChanged), &IConfirmationRecord::GetConfirmation), 0U);
}

TEST_F(ConfirmationDataTest, KeepsConnectorsAndKindsApart) {
  ASSERT_EQ(translator_.AddRecords(&kDesk, 1, 1), kOk);
  ASSERT_EQ(translator_.AddRecords(&kDesk, 3, 9), kOk);
  ASSERT_EQ(translator_.AddRecords(&kDesk, 3, 2), kOk);  // replaces the nine
  // A negative count is accepted and adds nothing, but the connector is known afterwards: its
  // count is 0 and not an error.
  ASSERT_EQ(translator_.AddRecords(&kPhone, 1, -4), kOk);
  EXPECT_EQ(CountOf(kDesk, 1), 1);
  EXPECT_EQ(CountOf(kDesk, 2), 0);
  EXPECT_EQ(CountOf(kDesk, 3), 2);
  EXPECT_EQ(CountOf(kPhone, 1), 0);

  Owned<IConfirmationRecord> record;
  for (const int32_t kind : {1, 3}) {
    CRecordImpl other;
    // The pointer starts on a real record to show that the call clears it. Records of kinds 1 and
    // 3 have no paired record.
    IRecord* paired = &other;
    ASSERT_EQ(host_.GetRecord(&kDesk, 0, kind, &paired, Out(record)), kOk);
    EXPECT_EQ(paired, nullptr);
    EXPECT_EQ(Got(*record, &IRecord::GetTag), static_cast<uint32_t>(kind));
  }
  EXPECT_EQ(host_.GetRecord(&kDesk, 2, 3, nullptr, Out(record)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(host_.GetRecord(&kDesk, 0, 2, nullptr, Out(record)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(ConfirmationDataTest, RefusesUnknownConnectorsBeforeUnknownKinds) {
  int32_t count = 0;
  Owned<IConfirmationRecord> record;
  // Connector and kind are both wrong here, and the connector is reported. The same kind gives
  // SE_E_INVALID_KIND once the connector is known.
  EXPECT_EQ(host_.GetRecordCount(&kDesk, 4, &count), SE_E_NOT_FOUND);
  EXPECT_EQ(host_.GetRecord(&kDesk, 0, 1, nullptr, Out(record)), SE_E_NOT_FOUND);

  EXPECT_EQ(translator_.AddRecords(&kDesk, 0, 5), kOk);  // only makes the connector known
  for (const int32_t kind : {0, 4}) {
    EXPECT_EQ(host_.GetRecordCount(&kDesk, kind, &count), SE_E_INVALID_KIND);
    EXPECT_EQ(host_.GetRecord(&kDesk, 0, kind, nullptr, Out(record)), SE_E_INVALID_KIND);
  }
  EXPECT_EQ(translator_.AddRecords(nullptr, 1, 1), SE_E_NULL_POINTER);
  EXPECT_EQ(translator_.SetFieldDefinitions(&kDesk, nullptr, 1), SE_E_NULL_POINTER);
  EXPECT_EQ(translator_.SetFieldTable(&kDesk, nullptr, 1), SE_E_NULL_POINTER);
}

TEST_F(ConfirmationDataTest, ClearingKeepsTheSectionAndWhatTheHostHolds) {
  EXPECT_EQ(Got(host_, &IConfirmationData::GetAnswer), -1);
  ASSERT_EQ(translator_.SetAnswer(2), kOk);
  Define(kDesk, {{"a", "_UniqueID"}, {"b", "_FolderID"}, {.label = "c", .name = "_RecordID", .map_code = 17210}});
  ASSERT_EQ(translator_.AddRecords(&kDesk, kConfirmAdded, 1), kOk);
  // This reference keeps the record alive through Clear, which forgets the connector and its
  // records but leaves the answer at 2.
  const auto record = RecordOf(kDesk, 0, kConfirmAdded);

  ASSERT_EQ(translator_.Clear(), kOk);
  int32_t count = 0;
  EXPECT_EQ(host_.GetRecordCount(&kDesk, kConfirmAdded, &count), SE_E_NOT_FOUND);
  EXPECT_EQ(Got(host_, &IConfirmationData::GetAnswer), 2);

  ASSERT_EQ(record->SetUniqueID("u", 1), kOk);
  ASSERT_EQ(record->SetFolderID("f", 1), kOk);
  ASSERT_EQ(record->SetRecordID("r", 1), kOk);
  std::string identifiers;
  for (const auto get : {&IRecord::GetUniqueID, &IRecord::GetFolderID, &IRecord::GetRecordID}) {
    int32_t length = 1;
    // Each getter writes over the "?" just appended. A length of 1 leaves no room for a
    // terminator, and the getter must still succeed.
    EXPECT_EQ((*record.*get)(&identifiers.append("?").back(), &length), kOk);
  }
  EXPECT_EQ(identifiers, "ufr");
  // An identifier set by its own method also shows up as the text of the field that stands for it.
  EXPECT_EQ(FieldText(*FieldAt(*record, 1)), u"f");
}

TEST_F(ConfirmationDataTest, RestoresCutNamesFromAsMuchOfTheTableAsThereIs) {
  const std::string long_name(40, 'n');
  const std::string short_name(29, 'n');
  const Bytes whole =
      FieldListBytesOf({{"A", "Another item", 2}, {"A", long_name}, {"B", long_name}, {"C", long_name}});
  // One missing byte makes the last entry incomplete. A and B can still be read from the table,
  // and C cannot.
  const Bytes cut(whole.begin(), whole.end() - 1);
  ASSERT_EQ(translator_.SetFieldTable(&kDesk, cut.data(), cut.size()), kOk);
  Define(kDesk, {{"A", long_name}, {"B", short_name}, {"C", long_name}});
  ASSERT_EQ(translator_.AddRecords(&kDesk, kConfirmAdded, 1), kOk);

  const auto record = RecordOf(kDesk, 0, kConfirmAdded);
  // A definition holds 30 characters of a name. A's name is restored to 40 from the table, past an
  // earlier entry with the same label but another name. B's 29 characters were never cut, so the
  // longer name in the table must not replace them. C stays at 30.
  EXPECT_EQ(FieldName(*FieldAt(*record, 0)).size(), 40U);
  EXPECT_EQ(FieldName(*FieldAt(*record, 1)).size(), 29U);
  EXPECT_EQ(FieldName(*FieldAt(*record, 2)).size(), 30U);
}

}  // namespace
}  // namespace zrbond::test
