// The status, results, conflicts and summaries of stored runs, over a status store and history files made here.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history_writer/history_writer.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/text.h"
#include "records/record_list.h"
#include "results/outcome/conflict_field.h"
#include "results/outcome/sync_conflict.h"
#include "results/outcome/sync_status.h"
#include "results/outcome/sync_summary.h"
#include "runtime/errors/guard.h"
#include "runtime/text/base64.h"
#include "status_store/status_store.h"
#include "support/record_helpers.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

using standin::HistoryWriter;

// The first two are the systems of the stored pair, main and other; the third belongs to neither,
// so a conflict has no record for it.
constexpr Guid kDesk{0x11};
constexpr Guid kPhone{0x22};
constexpr Guid kStranger{0x33};
constexpr int32_t kAddresses = 3;  // a section's type

// Sections of the types given, and the fields of one section for both systems, each mapped to the other's field of
// the same position.
class FakeEngine final : public ResultsEngine {
 public:
  // The position in this list is the section index that the status calls take, while the value is
  // the type that a stored run carries. With {1, 2, 3, 4}, a run of type kAddresses is found at
  // index 2.
  explicit FakeEngine(std::vector<int32_t> section_types) : section_types_(std::move(section_types)) {}

  [[nodiscard]] Result GetSectionCount(int32_t* count) override {
    // shut_down makes this call and BuildFieldDefinitions fail, so that a test can see the
    // engine's error come back from LoadSyncRun.
    if (shut_down) return SE_E_NOT_INITIALIZED;
    *count = static_cast<int32_t>(section_types_.size());
    return kOk;
  }
  [[nodiscard]] Result GetSectionIds(int32_t index, int32_t* section, int32_t* subsection) override {
    if (!InRange(index, section_types_)) return SE_E_INDEX_OUT_OF_RANGE;
    *section = section_types_[index];
    *subsection = 0;
    return kOk;
  }
  [[nodiscard]] Result BuildFieldDefinitions(const Guid& system, const Guid& layout_system, int32_t, int32_t,
                                             std::vector<FieldDefinition>* definitions,
                                             uint16_t* layout_number) override {
    if (shut_down) return SE_E_NOT_INITIALIZED;
    // Kept in call order, so that tests can tell which side's fields were asked for and against
    // whose layout. Calls refused after the shutdown are not noted.
    asked.push_back({system, layout_system});
    *definitions = DefinitionsOf({{"Name", "Name", 1, 'A', 0, 0, 0}, {"Phone", "Phone", 1, 'A', 0, 0, 1}});
    *layout_number = 1;
    return kOk;
  }
  std::string ProfileFolder() override { return {}; }

  bool shut_down = false;
  std::vector<std::pair<Guid, Guid>> asked;

 private:
  std::vector<int32_t> section_types_;
};

// One name serves both systems. The first value belongs to the main system's record and the second
// to the other's: "30" and "31" for "Phone" end up in the main and the other record.
ConflictFieldRecord ConflictField(std::u16string_view name, std::u16string_view first, std::u16string_view second,
                                  uint32_t side = kConflictSideMain) {
  ConflictFieldRecord field;
  SetFixedText(field.first_name, name);
  SetFixedText(field.second_name, name);
  SetFixedText(field.first_value, first);
  SetFixedText(field.second_value, second);
  field.side = side;
  return field;
}

// "-" marks a field without a text, which keeps it apart from a field whose text is empty.
std::u16string Text(IRecord& record, int32_t index) { return FieldText(*FieldAt(record, index)).value_or(u"-"); }

// Starts from 99, so a getter that reports success without writing a state does not pass for one
// that did. TagOf does the same.
uint32_t StateOf(IRecord& record, int32_t index) {
  uint32_t state = 99;
  EXPECT_EQ(FieldAt(record, index)->GetState(&state), kOk);
  return state;
}

uint32_t TagOf(IRecord& record) {
  uint32_t tag = 99;
  EXPECT_EQ(record.GetTag(&tag), kOk);
  return tag;
}

// The index must be valid: after a failed call the owner is null, and the callers dereference it
// straight away.
Owned<IRecord> RecordAt(IRecordList& list, int32_t index) {
  Owned<IRecord> record;
  EXPECT_EQ(list.GetRecord(index, Out(record)), kOk);
  return record;
}

int32_t CountOf(IRecordList& list) {
  int32_t count = -1;
  EXPECT_EQ(list.GetCount(&count), kOk);
  return count;
}

// Sets up two history files and one outcome that refers to rows in them. A test adjusts run_,
// outcome_ or engine_, calls Store to put the run into the status store, then Load to read it into
// a new status, and ResultOf to reach the result of one side. Changes to run_ or outcome_ after
// Store have no effect until the next Store.
class SyncOutcomeTest : public testing::Test {
 protected:
  SyncOutcomeTest() {
    // The history has the other system's layout. Its own values are behind the mark, and the plain ones are its
    // partner's, which the main side reads.
    const std::string mark(1, kOwnSideMark);
    // A row holds the two plain values and then the two marked ones. Row 3 differs between them,
    // "22" against "2", so a test can tell which pair was read.
    HistoryWriter current({{"Name"}, {"Phone"}, {mark + "Name"}, {mark + "Phone"}});
    current.Add(2, {"Ann", "1", "Ann", "1"});
    current.Add(3, {"Bob", "22", "Bob", "2"});
    current.Add(4, {"Cy", "3", "Cy", "3"});
    // The number 70000 in the list of added records is cut to 16 bits when stored: 70000 - 65536 =
    // 4464, which is this row.
    current.Add(4464, {"Big", "9", "Big", "9"});
    EXPECT_EQ(current.Write(folder_.Path("h.zhf")), platform::Error::kOk);
    HistoryWriter earlier({{"Name"}, {"Phone"}, {mark + "Name"}, {mark + "Phone"}});
    // Row 7 is the earlier version of row 3 in the current file, and row 8 is the deleted record,
    // which the current file no longer has.
    earlier.Add(7, {"Bob", "2", "Bob", "2"});
    earlier.Add(8, {"Dee", "4", "Dee", "4"});
    EXPECT_EQ(earlier.Write(folder_.Path("h.bk0")), platform::Error::kOk);

    run_.section = kAddresses;
    SetFixedText(run_.main_system, platform::Utf8ToUtf16(platform::GuidToText(kDesk)));
    SetFixedText(run_.other_system, platform::Utf8ToUtf16(platform::GuidToText(kPhone)));
    SetFixedText(run_.system_name, u"Phone");
    outcome_.time = {.year = 2026, .month = 12, .day = 29, .hour = 8, .minute = 30};
    // The base name of both files: "h.zhf" holds the current rows and "h.bk0" those from before
    // the run.
    outcome_.history_name = "h";
    outcome_.main.counts.other = 5;
    // changed and changed_from are matched by position: 3 was 7 before, while 4 and 9 have no
    // earlier number. The tests rely on row 4 being in the current file and row 9 being in
    // neither.
    outcome_.main.records = {.added = {2, 70000}, .changed = {3, 4, 9}, .changed_from = {7}, .deleted = {8}};
    outcome_.other.records = {.added = {4}};
    outcome_.conflicts = {
        {.first_code = 1,
         .second_code = 2,
         .record_id = 4,
         .fields = {ConflictField(u"_Delta", u"c", u"D"), ConflictField(u"Phone", u"30", u"31")}},
        {.first_code = 2, .record_id = 2, .fields = {ConflictField(u"_Delta", u"C", u"C")}},
    };
  }

  // A failed ASSERT here ends this helper but not the test that called it. Calling it again adds a
  // run; the summary test passes a keep count of 8 so that its five runs stay available together.
  void Store(int32_t keep_count = 0) {
    CSyncAttributesStorage store(folder_.path());
    store.SetKeepCount(keep_count);
    ASSERT_EQ(store.Save(&run_, &outcome_, false, nullptr), kStatusOk);
  }

  // Hands back the status even when loading failed, because some tests check what its getters
  // report then. It uses engine_ as it is at the time of the call, so a replacement has to be set
  // before.
  RefPtr<CSyncStatusImpl> Load(Result expected = kOk) {
    auto status = MakeRef<CSyncStatusImpl>(engine_);
    EXPECT_EQ(status->LoadSyncRun(folder_.path(), kAnySection, kAnySection, kCurrentRun), expected);
    return status;
  }

  // section is the index in the engine's list, not the section's type.
  Owned<ISyncResult> ResultOf(ISyncStatus& status, int32_t section, bool side) {
    Owned<ISyncResult> result;
    EXPECT_EQ(status.GetSyncResult(section, Out(result), side), kOk);
    return result;
  }

  TempFolder folder_;
  // Statuses share the engine, so a test can put another one in its place while earlier statuses
  // live on.
  std::shared_ptr<FakeEngine> engine_ = std::make_shared<FakeEngine>(std::vector<int32_t>{1, 2, kAddresses, 4});
  SystemsInfoRecord run_;
  SectionOutcomeRecord outcome_;
};

TEST_F(SyncOutcomeTest, PlacesEachRunByTheSessionsSection) {
  Store();
  const auto status = Load();
  int32_t count = 0;
  EXPECT_EQ(status->GetSectionCount(&count), kOk);
  // Counts the sections that have a stored run, not the four of the session.
  EXPECT_EQ(count, 1);
  Owned<IDateTime> time;
  // Index 1 is a section of the session without a run, while index 4 is past the end of the four;
  // the two have different codes.
  EXPECT_EQ(status->GetSyncTime(1, Out(time)), SE_E_NO_SYNC_STATUS);
  EXPECT_EQ(status->GetSyncTime(4, Out(time)), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(status->GetSyncTime(2, Out(time)), kOk);
  uint32_t minute = 0;
  EXPECT_EQ(time->GetMinute(&minute), kOk);
  EXPECT_EQ(minute, 30);

  int32_t id = 0;
  int32_t sub_id = -1;
  EXPECT_EQ(status->GetSectionIds(2, &id, &sub_id), kOk);
  EXPECT_EQ(id, kAddresses);
  Guid guid{};
  EXPECT_EQ(status->GetMainSystemGuid(&guid), kOk);
  EXPECT_EQ(guid, kDesk);
  EXPECT_EQ(status->GetSystemGuid(2, &guid), kOk);
  EXPECT_EQ(guid, kPhone);

  Char name[6];
  // The size counts the terminator: "Phone" needs 6. A call with 5 fails and writes 6 into size,
  // and the second call can then use that value as it stands.
  int32_t size = 5;
  EXPECT_EQ(status->GetSystemName(2, name, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(status->GetSystemName(2, name, &size), kOk);
  EXPECT_EQ(std::u16string_view(name), u"Phone");
}

TEST_F(SyncOutcomeTest, AStoredPairThatTheSessionLacksIsLeftOut) {
  Store();
  // Three pairs are now stored, of types 3, 77 and 1. The engine has no 77, so two are counted.
  run_.section = 77;
  Store();
  run_.section = 1;
  Store();
  const auto status = Load();
  int32_t count = 0;
  EXPECT_EQ(status->GetSectionCount(&count), kOk);
  EXPECT_EQ(count, 2);

  // A store without a run of any of the session's sections is no status at all.
  engine_ = std::make_shared<FakeEngine>(std::vector<int32_t>{5});
  // Loading itself succeeds, since the store could be read, and the getters report the lack. For a
  // folder without a store, LoadSyncRun returns that code itself.
  const auto empty = Load();
  EXPECT_EQ(empty->GetSectionCount(&count), SE_E_NO_SYNC_STATUS);
  Guid guid{};
  EXPECT_EQ(empty->GetMainSystemGuid(&guid), SE_E_NO_SYNC_STATUS);
  // Neither is a folder without a store; a store that cannot be read is a failure of its own.
  EXPECT_EQ(MakeRef<CSyncStatusImpl>(engine_)->LoadSyncRun(folder_.Path("none"), -1, -1, kCurrentRun),
            SE_E_NO_SYNC_STATUS);
  folder_.Write("unreadable/SyncStatus.stg", "not a compound file");
  const Result unreadable =
      MakeRef<CSyncStatusImpl>(engine_)->LoadSyncRun(folder_.Path("unreadable"), -1, -1, kCurrentRun);
  EXPECT_TRUE(Failed(unreadable));
  EXPECT_NE(unreadable, SE_E_NO_SYNC_STATUS);
}

TEST_F(SyncOutcomeTest, CountsEachKind) {
  Store();
  // The status is a temporary that ends with this statement; the result stays usable without it.
  const auto result = ResultOf(*Load(), 2, kMainSide);
  // The first three counts are the lengths of the stored lists, whereas the 5 was stored as a
  // number, as those records have no list.
  const struct {
    int32_t kind;
    int32_t count;
  } kCases[] = {{kSyncRecordsAdded, 2}, {kSyncRecordsDeleted, 1}, {kSyncRecordsChanged, 3}, {kSyncRecordsOther, 5}};
  for (const auto& c : kCases) {
    int32_t count = -1;
    EXPECT_EQ(result->GetCount(c.kind, &count), kOk);
    EXPECT_EQ(count, c.count) << c.kind;
  }
  // An unknown kind is no error here, and the caller's value is left as it was.
  int32_t count = 42;
  EXPECT_EQ(result->GetCount(7, &count), kOk);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(result->GetCount(1, nullptr), SE_E_NULL_POINTER);
}

TEST_F(SyncOutcomeTest, ReadsTheRecordsOfEachSideFromItsFiles) {
  Store();
  const auto status = Load();
  const auto main = ResultOf(*status, 2, kMainSide);
  Owned<IRecordList> added;
  ASSERT_EQ(main->GetRecordList(kSyncRecordsAdded, Out(added), nullptr), kOk);
  ASSERT_EQ(CountOf(*added), 2);
  EXPECT_EQ(Text(*RecordAt(*added, 0), 1), u"1");
  EXPECT_EQ(TagOf(*RecordAt(*added, 0)), kRecordTagAdded);
  EXPECT_EQ(Text(*RecordAt(*added, 1), 0), u"Big");  // 70000 is cut to 16 bits

  // Deleted records come from the earlier file, where row 8 is "Dee". They have no counterpart, so
  // the second list stays null even when it is asked for.
  Owned<IRecordList> deleted;
  Owned<IRecordList> none;
  ASSERT_EQ(main->GetRecordList(kSyncRecordsDeleted, Out(deleted), Out(none)), kOk);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Text(*RecordAt(*deleted, 0), 0), u"Dee");
  EXPECT_EQ(TagOf(*RecordAt(*deleted, 0)), kRecordTagDeleted);

  // The other side reads the values that the layout has plain.
  Owned<IRecordList> other;
  ASSERT_EQ(ResultOf(*status, 2, kOtherSide)->GetRecordList(kSyncRecordsAdded, Out(other), nullptr), kOk);
  EXPECT_EQ(Text(*RecordAt(*other, 0), 0), u"Cy");
  // The two lists of the main side led to one question to the engine, as the second entry already
  // belongs to the other side. The layout system is kPhone in both, because the history has that
  // system's layout.
  EXPECT_EQ(engine_->asked.at(0), std::make_pair(kDesk, kPhone));
  EXPECT_EQ(engine_->asked.at(1), std::make_pair(kPhone, kPhone));

  Owned<IRecordList> list;
  // Unlike GetCount, this call refuses a kind it does not know.
  EXPECT_EQ(main->GetRecordList(0, Out(list), nullptr), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(main->GetRecordList(5, Out(list), nullptr), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(SyncOutcomeTest, PairsEachChangedRecordWithItsEarlierVersion) {
  // A later conflict of the same record is applied after the earlier ones.
  outcome_.conflicts.push_back({.record_id = 4, .fields = {ConflictField(u"Phone", u"33", u"34")}});
  Store();
  Owned<IRecordList> changed;
  Owned<IRecordList> earlier;
  ASSERT_EQ(ResultOf(*Load(), 2, kMainSide)->GetRecordList(kSyncRecordsChanged, Out(changed), Out(earlier)), kOk);
  // Both lists have the same length, so an index stands for the same record in each; a missing
  // version must leave an empty record rather than a gap.
  ASSERT_EQ(CountOf(*changed), 3);
  ASSERT_EQ(CountOf(*earlier), 3);

  // 3 was 7 in the file before: only the phone changed.
  const auto bob = RecordAt(*changed, 0);
  EXPECT_EQ(TagOf(*bob), kRecordTagChanged);
  EXPECT_EQ(Text(*bob, 1), u"22");
  EXPECT_EQ(Text(*RecordAt(*earlier, 0), 1), u"2");
  // The states come from comparing the two versions: "Bob" is the same in both, while "2" became
  // "22".
  EXPECT_EQ(StateOf(*bob, 0), kFieldStateUnchanged);
  EXPECT_EQ(StateOf(*bob, 1), kFieldStateChanged);

  // 4 had no earlier version in that file: it is rebuilt from the conflicts' values of the main side.
  EXPECT_EQ(Text(*RecordAt(*earlier, 1), 1), u"33");
  // Row 4 has "3" in the current file against the rebuilt "33", so the phone counts as changed.
  EXPECT_EQ(StateOf(*RecordAt(*changed, 1), 1), kFieldStateChanged);

  // 9 is in neither file: both stay empty, in step.
  EXPECT_EQ(Text(*RecordAt(*changed, 2), 0), u"-");
  EXPECT_EQ(Text(*RecordAt(*earlier, 2), 0), u"-");
}

TEST_F(SyncOutcomeTest, FailsWithoutAListWhenAFileIsMissingOrDamaged) {
  Store();
  const auto result = ResultOf(*Load(), 2, kMainSide);
  ASSERT_TRUE(folder_.Has("h.bk0"));
  // The file goes after the result was made, and the failure appears when the list is asked for.
  // The deleted records need this file, so no list is handed out.
  ASSERT_EQ(platform::RemoveFile(folder_.Path("h.bk0")), platform::Error::kOk);
  Owned<IRecordList> list;
  EXPECT_EQ(result->GetRecordList(kSyncRecordsDeleted, Out(list), nullptr), SE_E_FILE_ACCESS);
  EXPECT_EQ(list, nullptr);

  // Record 2 of the current file claims a length its data lacks.
  HistoryWriter damaged({{"Name"}}, {}, standin::DataFileOptions{.compress = false});
  // Compression is off so that the row's header can be found in the file's raw bytes.
  damaged.file().Add(2, Bytes(4));
  damaged.Add(3, {"x"});
  ASSERT_EQ(damaged.Write(folder_.Path("d.zhf")), platform::Error::kOk);
  std::string bytes = folder_.Read("d.zhf");
  // The header is the length 4 and then the number 2, each as four bytes with the low one first.
  // The explicit size of 8 is needed because the literal contains zero bytes.
  const size_t record_2 = bytes.find(std::string("\x04\0\0\0\x02\0\0\0", 8));
  ASSERT_NE(record_2, std::string::npos);
  // Setting the third byte of the length turns 4 into 0x00100004, or 1048580 bytes, far beyond the
  // end of the file.
  bytes[record_2 + 2] = '\x10';
  folder_.Write("d.zhf", bytes);
  outcome_.history_name = "d";
  outcome_.main.records.added = {2, 3};  // a sound record after the damaged one must not hide it
  Store();
  EXPECT_EQ(ResultOf(*Load(), 2, kMainSide)->GetRecordList(kSyncRecordsAdded, Out(list), nullptr), E_FAIL);
  EXPECT_EQ(list, nullptr);
}

TEST_F(SyncOutcomeTest, HandsOutOneResultForEachSideAndItOutlivesTheStatus) {
  Store();
  auto status = Load();
  Owned<ISyncResult> first = ResultOf(*status, 2, kMainSide);
  const Owned<ISyncResult> again = ResultOf(*status, 2, kMainSide);
  // Comparing addresses is meaningful because first is still held; a released result could have
  // its address used again.
  EXPECT_EQ(first.get(), again.get());
  EXPECT_NE(first.get(), ResultOf(*status, 2, kOtherSide).get());
  // Gives up the test's reference to the status. The result has to hold by itself whatever it
  // needs for the lists below.
  status = nullptr;
  Owned<IRecordList> changed;
  Owned<IRecordList> earlier;
  ASSERT_EQ(first->GetRecordList(kSyncRecordsChanged, Out(changed), Out(earlier)), kOk);
  EXPECT_EQ(Text(*RecordAt(*earlier, 1), 1), u"30");  // from the conflicts, which it shares

  engine_->shut_down = true;
  ISyncResult* late = nullptr;
  // Loading fails with the engine's error, and the status then answers as one without any run,
  // without handing out a result.
  EXPECT_EQ(Load(SE_E_NOT_INITIALIZED)->GetSyncResult(2, &late, kMainSide), SE_E_NO_SYNC_STATUS);
}

TEST_F(SyncOutcomeTest, BuildsEachConflictsRecordsFromTheHistoryAndTheStoredValues) {
  Store();
  const auto status = Load();
  int32_t count = 0;
  EXPECT_EQ(status->GetConflictCount(2, &count), kOk);
  ASSERT_EQ(count, 2);
  Owned<ISyncConflict> conflict;
  EXPECT_EQ(status->GetConflict(2, 2, Out(conflict)), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(status->GetConflict(2, 0, Out(conflict)), kOk);

  uint32_t code = 0;
  EXPECT_EQ(conflict->GetSecondCode(&code), kOk);
  EXPECT_EQ(code, 2);
  Owned<IRecord> main;
  Owned<IRecord> other;
  ASSERT_EQ(conflict->GetRecord(&kDesk, Out(main)), kOk);
  ASSERT_EQ(conflict->GetRecord(&kPhone, Out(other)), kOk);
  Owned<IRecord> stranger;
  EXPECT_EQ(conflict->GetRecord(&kStranger, Out(stranger)), SE_E_CONNECTOR_MISMATCH);
  // These tags follow from "_Delta", whose stored values are "c" for the main system and "D" for
  // the other.
  EXPECT_EQ(TagOf(*main), kRecordTagChanged);
  EXPECT_EQ(TagOf(*other), kRecordTagDeleted);
  // The name was not in conflict and comes from the history row, while the phone below is replaced
  // by the stored value of the respective system.
  EXPECT_EQ(Text(*main, 0), u"Cy");
  EXPECT_EQ(Text(*main, 1), u"30");
  EXPECT_EQ(Text(*other, 1), u"31");
  EXPECT_EQ(StateOf(*main, 1), kFieldStateConflict);

  // The field of the other system's record that is mapped to the one named.
  Owned<IRecordField> field;
  ASSERT_EQ(conflict->GetFieldValue(&kPhone, u"Phone", Out(field)), kOk);
  // kPhone's "Phone" is mapped to the main system's field, so the answer is the main value "30"
  // and not "31".
  EXPECT_EQ(FieldText(*field), u"30");
  EXPECT_EQ(conflict->GetFieldValue(&kPhone, u"Nothing", Out(field)), SE_E_NOT_FOUND);

  EXPECT_EQ(conflict->GetFieldCount(&count), kOk);
  EXPECT_EQ(count, 2);  // "_Delta" and "Phone"
  Owned<IConflictField> stored;
  EXPECT_EQ(conflict->GetConflictField(2, Out(stored)), SE_E_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(conflict->GetConflictField(1, Out(stored)), kOk);
  EXPECT_EQ(GotText(*stored, &IConflictField::GetSecondValue), u"31");

  // Both records of two additions are added ones, whatever "_Delta" says.
  ASSERT_EQ(status->GetConflict(2, 1, Out(conflict)), kOk);
  ASSERT_EQ(conflict->GetRecord(&kPhone, Out(other)), kOk);
  EXPECT_EQ(TagOf(*other), kRecordTagAdded);
}

TEST(StoredConflictTest, DecodesARecurrenceFromItsTwoParts) {
  const auto definitions = DefinitionsOf({{"_repBasic", "Repeat", 1, 'R'}});
  RefPtr<CRecordImpl> records[2];
  for (auto& record : records) {
    record = MakeRef<CRecordImpl>();
    ASSERT_EQ(record->AddFields(definitions.data(), 1), kOk);
    // Gives the record a recurrence field for the decoded parts to go into.
    record->MakeRepeatField();
  }
  const std::string long_pattern = EncodeBase64(Bytes(200, 1));
  const std::u16string pattern = platform::Utf8ToUtf16(long_pattern);
  const std::u16string exceptions = platform::Utf8ToUtf16(EncodeBase64(Bytes(8, 2)));
  // The exceptions come before the pattern and the pattern's name is in capitals, so neither the
  // order of the parts nor the case of a name may matter.
  const StoredConflict conflict{
      .fields = {ConflictField(u"_repExcl", exceptions, u""), ConflictField(u"_REPBASIC", pattern, u"AQ==")}};
  ASSERT_EQ(ApplyStoredConflict(conflict, *records[0], *records[1]), kOk);
  const ByteSpan main = records[0]->repeat_field()->binary();
  // Two lengths of four bytes surround the pattern: 200 bytes are cut to 144 and fill 4 to 147,
  // the second length is at 148, and the 8 bytes of exceptions fill 152 to 159.
  ASSERT_EQ(main.size(), 8 + 144 + 8);  // the pattern is cut to its size
  EXPECT_EQ(main[147], 1);
  EXPECT_EQ(main[148], 8);
  EXPECT_EQ(main[159], 2);
  const ByteSpan other = records[1]->repeat_field()->binary();
  // The other side's pattern is shorter than 144 bytes and is filled up with zeros, as byte 5
  // shows. Its exceptions are empty, but their length still takes four bytes.
  ASSERT_EQ(other.size(), 8 + 144);
  EXPECT_EQ(other[4], 1);
  EXPECT_EQ(other[5], 0);
}

TEST_F(SyncOutcomeTest, SummarisesTheStoredRunsOfAPair) {
  // The runs carry the counts 0 to 4, so that a status can be recognised by its number.
  for (uint32_t run = 0; run < 5; ++run) {
    outcome_.main.counts.other = run;
    Store(8);
  }
  run_.section = 4;  // a pair of another section, which the summary leaves out
  Store(8);
  // The arguments after the folder are the section index and the largest number of runs to list,
  // which is why five stored runs give a count of 2.
  CSyncSummaryImpl summary(engine_, folder_.path(), 2, 2);
  Owned<ISyncStatus> status;
  // The summary has no items until GetCount has filled it, so GetCount must come first.
  EXPECT_EQ(summary.GetItem(0, Out(status)), SE_E_INDEX_OUT_OF_RANGE);
  int32_t count = 0;
  ASSERT_EQ(summary.GetCount(&count), kOk);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(summary.GetItem(1, Out(status)), kOk);
  EXPECT_EQ(status->GetSectionCount(&count), kOk);
  EXPECT_EQ(count, 1);
  int32_t kind_4 = -1;
  const auto result = ResultOf(*status, 2, kMainSide);
  EXPECT_EQ(result->GetCount(kSyncRecordsOther, &kind_4), kOk);
  // Items run from the newest back: item 0 is the run with 4 and item 1 the one with 3.
  EXPECT_EQ(kind_4, 3);
  EXPECT_EQ(summary.GetItem(2, Out(status)), SE_E_INDEX_OUT_OF_RANGE);

  // Section 0 has no stored run; the count is set to 0 along with the error.
  CSyncSummaryImpl of_nothing(engine_, folder_.path(), 0, 2);
  EXPECT_EQ(of_nothing.GetCount(&count), SE_E_NO_SYNC_STATUS);
  EXPECT_EQ(count, 0);
}

TEST(ConflictFieldTest, HandsOutItsTextsIntoBuffersOfTheRightSize) {
  // The value of 2047 characters needs 2048 with its terminator, so a size of 2047 is one short
  // and is raised to 2048 for the next call.
  ConflictFieldRecord record = ConflictField(u"Phone", std::u16string(2047, u'x'), u"");
  SetFixedText(record.second_name, u"");
  auto field = MakeRef<CConflictFieldImpl>(record);
  std::vector<Char> buffer(2048);
  int32_t size = 2047;
  EXPECT_EQ(field->GetFirstValue(buffer.data(), &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 2048);
  EXPECT_EQ(field->GetFirstValue(buffer.data(), &size), kOk);
  // The display name is taken from second_name, which was emptied above, so room for the
  // terminator is enough.
  size = 1;
  EXPECT_EQ(field->GetDisplayName(buffer.data(), &size), kOk);
  EXPECT_EQ(size, 1);
  size = 0;
  EXPECT_EQ(field->GetName(nullptr, &size), SE_E_NULL_POINTER);
  // One reference is held by field and the second is taken here; the Release below must match it,
  // or the object would outlive the test.
  EXPECT_EQ(field->AddRef(), 2);
  field->Release();
}

}  // namespace
}  // namespace zrbond::test
