// Synchronizations of Desk's addresses with Phone's, through the public interfaces, and what the host reads back.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file.h"
#include "support/getters.h"
#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

// Runs whole synchronizations of Desk's addresses, mail and appointments with Phone against text
// stores in a test folder. The fixture writes both address stores and sets up the section; a test
// then edits the files, runs the session, and checks both the files and the status, results,
// conflicts or summary that the session hands out. The two sides name the same value differently:
// Last Name is Surname, Mobile Phone is Cell, Company is Organization. Many tests begin with one
// plain run, because later edits count as changes only against the history that it leaves.
const int32_t kAddresses = kDesk.sections.addresses;

constexpr char kDeskStore[] = "desk/addresses.txt";
constexpr char kPhoneStore[] = "phone/addresses.txt";

// Answers conflicts and confirmations as a test says.
class HostCallback final : public ISyncCallback {
 public:
  // The flags say which calls the host asks for, for example kCallbackConflicts alone.
  explicit HostCallback(uint32_t flags) : flags_(flags) {}

  [[nodiscard]] Result GetFlags(uint32_t* flags) override {
    *flags = flags_;
    return kOk;
  }
  // With no function set the answer is kOk and the data stays untouched, so the proposed change
  // goes through.
  [[nodiscard]] Result OnConfirm(IConfirmationData* data) override { return on_confirm ? on_confirm(*data) : kOk; }
  [[nodiscard]] Result OnConflict(IConflictResolutionData* data) override {
    // Counted before the handler runs, so a conflict that the handler fails on is counted as well.
    ++conflicts;
    return on_conflict ? on_conflict(*data) : kOk;
  }
  [[nodiscard]] Result OnProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
  [[nodiscard]] Result OnConnectorMessage(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo*) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnTablesProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }

  // Both functions may be replaced or cleared between runs while the host stays registered.
  std::function<Result(IConfirmationData&)> on_confirm;
  std::function<Result(IConflictResolutionData&)> on_conflict;
  int conflicts = 0;

 private:
  uint32_t flags_;
};

// Finds a field by name, since its index may differ between records. "(no field)" means that the
// record lacks the field, "(none)" that the field is there but gave no text, so a failed
// expectation tells the two apart.
std::string Field(IRecord& record, std::u16string_view name) {
  int32_t count = 0;
  EXPECT_EQ(record.GetFieldCount(&count), kOk);
  for (int32_t i = 0; i < count; ++i) {
    Owned<IRecordField> field;
    EXPECT_EQ(record.GetField(i, Out(field)), kOk);
    if (GotText(*field, &IConnectorField::GetName) != name) continue;
    std::u16string text(4000, u'\0');
    // The size goes in as the room in the buffer and comes back as the length with the terminator:
    // "Ada" gives 4, and 4 - 1 = 3 characters are kept.
    int32_t size = static_cast<int32_t>(text.size());
    if (Failed(field->GetText(text.data(), &size))) return "(none)";
    return std::string(text.begin(), text.begin() + size - 1);  // the samples are ASCII
  }
  return "(no field)";
}

int32_t ConflictCount(ISyncStatus& status) {
  // Starts at -1 so that a count that was never written can't pass for zero conflicts.
  int32_t count = -1;
  EXPECT_EQ(status.GetConflictCount(kAddresses, &count), kOk);
  return count;
}

class SynchronizationTest : public SystemFixture {
 protected:
  // The three people differ, so the first run has only adds and no conflict. Alan has no _UniqueID
  // on purpose: the first run must give him one, and later tests look for it.
  SynchronizationTest() {
    folder_.Write(kDeskStore,
                  "_UniqueID: 1\nFirst Name: Ada\nLast Name: Lovelace\nMobile Phone: 111\n\n"
                  "First Name: Alan\nLast Name: Turing\nMobile Phone: 222\n");
    folder_.Write(kPhoneStore, "_UniqueID: 7\nGiven Name: Grace\nSurname: Hopper\nCell: 333\n");
    session_ = Create();
    EXPECT_EQ(session_->SetSectionConnector(kAddresses, &kPhone.class_id), kOk);
    EditSection(*session_, kAddresses, [](ISectionData& data) {
      // A plain pointer, so the reference that the call hands out must be released here by hand,
      // after the last use of the settings.
      ISyncSummarySettings* summary = nullptr;
      const Result got = data.GetSummarySettings(&summary);
      if (Failed(got)) return got;
      // Sets how many runs the summary keeps; the summary test makes four runs and expects 2.
      EXPECT_EQ(summary->SetMaxCount(2), kOk);
      summary->Release();
      return data.SetEnabled(1);
    });
  }

  // Hands the result back unchecked, because several tests expect a run to fail with a particular
  // code.
  [[nodiscard]] Result Sync() { return session_->Synchronize(kAddresses, nullptr); }

  Owned<ISyncStatus> Status() {
    // Each call asks the session again, so a test must call this after the run that it wants to
    // check.
    Owned<ISyncStatus> status;
    EXPECT_EQ(session_->GetSyncStatus(Out(status)), kOk);
    return status;
  }

  // The value of `field` in each record of a kind, in list order.
  std::vector<std::string> Records(ISyncStatus& status, bool side, int32_t kind, std::u16string_view field,
                                   std::vector<std::string>* earlier = nullptr) {
    // kMainSide is Desk and kOtherSide is Phone. A side lists what the run did to that side's own
    // store, so a record typed in on Desk appears as added on kOtherSide.
    Owned<ISyncResult> result;
    EXPECT_EQ(status.GetSyncResult(kAddresses, Out(result), side), kOk);
    Owned<IRecordList> list;
    Owned<IRecordList> earlier_list;
    EXPECT_EQ(result->GetRecordList(kind, Out(list), Out(earlier_list)), kOk);
    std::vector<std::string> values;
    // The test of `list` lets a call that succeeds without handing out a list count as no records.
    for (int32_t i = 0; list && i < Got(*list, &IRecordList::GetCount); ++i) {
      Owned<IRecord> record;
      EXPECT_EQ(list->GetRecord(i, Out(record)), kOk);
      // Must be read before the earlier record is fetched, because that fetch reuses `record`.
      values.push_back(Field(*record, field));
      if (!earlier) continue;
      // Both lists run in step: index i in the earlier list is the same record as it was before
      // the run. The values are appended, so `earlier` should come in empty.
      EXPECT_EQ(earlier_list->GetRecord(i, Out(record)), kOk);
      earlier->push_back(Field(*record, field));
    }
    return values;
  }

  // Replaces the first match only, and a match may be the start of a longer value. The text must
  // therefore be specific enough to hit the intended record.
  void EditStore(const char* store, const std::string& from, const std::string& to) {
    std::string text = folder_.Read(store);
    const size_t at = text.find(from);
    // In a void helper this assertion leaves only the helper: the test is marked as failed but
    // goes on with the store unedited.
    ASSERT_NE(at, std::string::npos) << from;
    folder_.Write(store, text.replace(at, from.size(), to));
  }

  EngineSession session_;
};

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(SynchronizationTest, BeforeTheFirstRunThereIsNoStatusAndASummaryNeedsACount) {
  Owned<ISyncStatus> status;
  EXPECT_EQ(session_->GetSyncStatus(Out(status)), SE_E_NO_SYNC_STATUS);
  EXPECT_EQ(status, nullptr);
  Owned<ISyncSummary> summary;
  EXPECT_EQ(session_->GetSyncSummary(kDesk.sections.todos, Out(summary)), SE_E_NO_SYNC_SUMMARY);
  ASSERT_EQ(session_->GetSyncSummary(kAddresses, Out(summary)), kOk);
  // Starts at -1 so that the 0 below shows that the failing call still writes the count.
  int32_t count = -1;
  EXPECT_EQ(summary->GetCount(&count), SE_E_NO_SYNC_STATUS);
  EXPECT_EQ(count, 0);
}

TEST_F(SynchronizationTest, TheFirstRunFillsBothSidesAndTheSecondChangesNoStore) {
  ASSERT_EQ(Sync(), kOk);
  // Phone writes Cell directly after Given Name, unlike the sample, so the expected text follows
  // the order of the written file.
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Given Name: Alan\nCell: 222\n"));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("First Name: Grace\nLast Name: Hopper\nMobile Phone: 333\n"));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("_UniqueID: 2\nFirst Name: Alan"));  // typed in without one
  {
    // The block lets go of the status before the next run, since objects obtained through a status
    // can keep the history open and make a run fail.
    const Owned<ISyncStatus> status = Status();
    EXPECT_THAT(Records(*status, kMainSide, kSyncRecordsAdded, u"Last Name"), ElementsAre("Hopper"));
    EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsAdded, u"Surname"), ElementsAre("Lovelace", "Turing"));
  }

  // Whole files are compared, so a second run that only reordered fields or renumbered records
  // would fail too.
  const std::string desk = folder_.Read(kDeskStore);
  const std::string phone = folder_.Read(kPhoneStore);
  ASSERT_EQ(Sync(), kOk);
  EXPECT_EQ(folder_.Read(kDeskStore), desk);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);
  const Owned<ISyncStatus> status = Status();
  for (const bool side : {kMainSide, kOtherSide}) {
    for (const int32_t kind : {kSyncRecordsAdded, kSyncRecordsChanged, kSyncRecordsDeleted}) {
      // Side and kind are printed because the loop covers six combinations.
      EXPECT_THAT(Records(*status, side, kind, u"_UniqueID"), IsEmpty()) << side << kind;
    }
  }
}

TEST_F(SynchronizationTest, AnAddAChangeAndADeleteOnEitherSideArriveOnTheOther) {
  ASSERT_EQ(Sync(), kOk);
  // The four edits touch four different records, so none of them meets another in a conflict.
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1111");
  EditStore(kPhoneStore, "Cell: 333", "Cell: 3333");
  // Takes out the whole record with its identifier. The text must match exactly what the first run
  // wrote, including the _UniqueID 2 that it gave to Alan.
  EditStore(kDeskStore, "_UniqueID: 2\nFirst Name: Alan\nLast Name: Turing\nMobile Phone: 222\n", "");
  // The leading line break makes the blank line that separates records. The new record has no
  // identifier, as when a person types it in.
  folder_.Write(kPhoneStore, folder_.Read(kPhoneStore) + "\nGiven Name: Edsger\nSurname: Dijkstra\n");
  ASSERT_EQ(Sync(), kOk);

  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Cell: 1111"));
  EXPECT_THAT(folder_.Read(kPhoneStore), Not(HasSubstr("Turing")));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Mobile Phone: 3333"));
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Last Name: Dijkstra"));

  const Owned<ISyncStatus> status = Status();
  std::vector<std::string> earlier;
  EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsChanged, u"Cell", &earlier), ElementsAre("1111"));
  // The earlier value is the one from before this run: 111 became 1111.
  EXPECT_THAT(earlier, ElementsAre("111"));
  EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsDeleted, u"Surname"), ElementsAre("Turing"));
  EXPECT_THAT(Records(*status, kMainSide, kSyncRecordsChanged, u"Mobile Phone"), ElementsAre("3333"));
  EXPECT_THAT(Records(*status, kMainSide, kSyncRecordsAdded, u"Last Name"), ElementsAre("Dijkstra"));
  Owned<ISyncResult> result;
  ASSERT_EQ(status->GetSyncResult(kAddresses, Out(result), kOtherSide), kOk);
  int32_t count = 0;
  // The count must agree with the length of the list read above.
  EXPECT_EQ(result->GetCount(kSyncRecordsChanged, &count), kOk);
  EXPECT_EQ(count, 1);
}

// A record typed in beside a delete must not take the deleted one's identifier, or it would arrive as its change.
TEST_F(SynchronizationTest, ARecordTypedInBesideADeleteArrivesAsANewOne) {
  ASSERT_EQ(Sync(), kOk);
  // Each turn edits one store and checks the other. Both turns need Turing on both sides at their
  // start.
  for (const char* store : {kDeskStore, kPhoneStore}) {
    std::string text = folder_.Read(store);
    // Finds the blank line before Turing's record. If his record is the first one there is none,
    // and start is npos.
    size_t start = text.rfind("\n\n", text.find("Turing"));
    // With start at npos, start + 2 wraps round to 1, so the search still runs from the top of the
    // file and finds the end of the first record.
    const size_t end = text.find("\n\n", start + 2);
    start = start == std::string::npos ? 0 : start + 1;  // keeps the line end of the record before
    // If Turing is last, everything after the previous record's line end goes. The appended text
    // then begins with a line break, which restores the separator.
    text.erase(start, end == std::string::npos ? std::string::npos : end - start);
    // Compares addresses, not text, which works because the loop holds these very arrays.
    const bool is_desk = store == kDeskStore;
    text += is_desk ? "\nFirst Name: Marie\nLast Name: Curie\n" : "\nGiven Name: Marie\nSurname: Curie\n";
    folder_.Write(store, text);
    ASSERT_EQ(Sync(), kOk);

    {
      const Owned<ISyncStatus> status = Status();
      // The effects are looked up on the side that was not edited, under that side's name for the
      // field.
      const bool other_side = is_desk ? kOtherSide : kMainSide;
      const char16_t* surname = is_desk ? u"Surname" : u"Last Name";
      EXPECT_THAT(Records(*status, other_side, kSyncRecordsAdded, surname), ElementsAre("Curie")) << store;
      EXPECT_THAT(Records(*status, other_side, kSyncRecordsDeleted, surname), ElementsAre("Turing")) << store;
      // Had Curie taken Turing's identifier, she would be listed here as a change instead of as an
      // add and a delete.
      EXPECT_THAT(Records(*status, other_side, kSyncRecordsChanged, surname), IsEmpty()) << store;
    }
    const std::string other = folder_.Read(is_desk ? kPhoneStore : kDeskStore);
    EXPECT_THAT(other, Not(HasSubstr("Turing")));
    EXPECT_THAT(other, HasSubstr("Curie"));

    // Put Turing back for the other side's turn.
    folder_.Write(store, folder_.Read(store) + (is_desk ? "\nFirst Name: Alan\nLast Name: Turing\n"
                                                        : "\nGiven Name: Alan\nSurname: Turing\n"));
    // Carries Turing across again, so that the next turn finds him in the store that it edits.
    ASSERT_EQ(Sync(), kOk);
  }
}

TEST_F(SynchronizationTest, ChangesToDifferentFieldsMergeAndAConflictReachesTheHost) {
  ASSERT_EQ(Sync(), kOk);
  // One replacement makes two edits: a phone number that Phone changes as well, and a company that
  // only Desk has.
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-desk\nCompany: Engines");
  EditStore(kPhoneStore, "Cell: 111", "Cell: 1-phone");
  HostCallback host(kCallbackConflicts);
  host.on_conflict = [](IConflictResolutionData& data) {
    EXPECT_EQ(Got(data, &IConflictResolutionData::GetConflictKind), kConflictBothChanged);
    // Phone wins only the field that both sides changed. Desk's number becomes 1-phone, while the
    // company still travels to Phone.
    return data.SetResolution(kResolutionByField, &kPhone.class_id, 0);
  };
  ASSERT_EQ(session_->RegisterSyncCallback(&host), kOk);
  ASSERT_EQ(Sync(), kOk);
  // The host is a local object, so it is taken out of the session before it goes out of scope.
  ASSERT_EQ(session_->UnregisterSyncCallback(&host), kOk);
  EXPECT_EQ(host.conflicts, 1);
  EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Mobile Phone: 1-phone"));
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Organization: Engines"));  // merged

  const Owned<ISyncStatus> status = Status();
  // A conflict stays listed in the status even though the host resolved it.
  ASSERT_EQ(ConflictCount(*status), 1);
  Owned<ISyncConflict> conflict;
  ASSERT_EQ(status->GetConflict(kAddresses, 0, Out(conflict)), kOk);
  EXPECT_EQ(Got(*conflict, &ISyncConflict::GetFirstCode), kConflictBothChanged);
  EXPECT_EQ(Got(*conflict, &ISyncConflict::GetSecondCode), kResolutionByField);
  Owned<IRecord> desk_record;
  ASSERT_EQ(conflict->GetRecord(&kDesk.class_id, Out(desk_record)), kOk);
  // The conflict keeps both records as they were before the resolution: 1-desk here, although
  // Desk's store now says 1-phone.
  EXPECT_EQ(Field(*desk_record, u"Mobile Phone"), "1-desk");
  Owned<IRecord> phone_record;
  ASSERT_EQ(conflict->GetRecord(&kPhone.class_id, Out(phone_record)), kOk);
  EXPECT_EQ(Field(*phone_record, u"Cell"), "1-phone");
}

TEST_F(SynchronizationTest, RecordsAddedOnBothSidesThatAreAlikeBecomeOne) {
  // Replaces the fixture's Phone store before any run, so no history tells which records belong
  // together. Ada is the same on both sides and joins silently; Alan differs in his number, 222
  // against 999, and makes the one conflict.
  folder_.Write(kPhoneStore,
                "Given Name: Ada\nSurname: Lovelace\nCell: 111\n\n"
                "Given Name: Alan\nSurname: Turing\nCell: 999\n");
  HostCallback host(kCallbackConflicts);
  host.on_conflict = [](IConflictResolutionData& data) {
    EXPECT_EQ(Got(data, &IConflictResolutionData::GetConflictKind), kConflictBothAdded);
    // Desk wins the differing field, so Phone's 999 becomes 222.
    return data.SetResolution(kResolutionByField, &kDesk.class_id, 0);
  };
  ASSERT_EQ(session_->RegisterSyncCallback(&host), kOk);
  ASSERT_EQ(Sync(), kOk);
  ASSERT_EQ(session_->UnregisterSyncCallback(&host), kOk);
  EXPECT_EQ(host.conflicts, 1);
  const std::string phone = folder_.Read(kPhoneStore);
  // The first and the last match are at the same place, so Ada was not added a second time.
  EXPECT_EQ(phone.find("Lovelace"), phone.rfind("Lovelace"));
  EXPECT_THAT(phone, HasSubstr("Cell: 222"));
  EXPECT_THAT(phone, Not(HasSubstr("Cell: 999")));

  const Owned<ISyncStatus> status = Status();
  std::vector<std::string> earlier;
  EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsChanged, u"Cell", &earlier), ElementsAre("222"));
  EXPECT_THAT(earlier, ElementsAre("999"));  // from the conflict, since no history held it
  EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsAdded, u"Surname"), IsEmpty());
}

TEST_F(SynchronizationTest, WithoutAHostAConflictStaysAndComesBack) {
  ASSERT_EQ(Sync(), kOk);
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-desk");
  EditStore(kPhoneStore, "Cell: 111", "Cell: 1-phone");
  // Nothing is edited between the two runs. The same conflict in the second one shows that an
  // ignored conflict is not taken into the history as settled.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Sync(), kOk);
    EXPECT_THAT(folder_.Read(kDeskStore), HasSubstr("Mobile Phone: 1-desk"));
    EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Cell: 1-phone"));
    const Owned<ISyncStatus> status = Status();
    ASSERT_EQ(ConflictCount(*status), 1);
    Owned<ISyncConflict> conflict;
    ASSERT_EQ(status->GetConflict(kAddresses, 0, Out(conflict)), kOk);
    EXPECT_EQ(Got(*conflict, &ISyncConflict::GetSecondCode), kResolutionIgnore);
  }
}

// A host that keeps a status, a result, a conflict, a conflict field, a record or a record's field in two places takes
// a reference with AddRef. Each AddRef adds one; after the extra releases every object still works.
TEST_F(SynchronizationTest, TheHostTakesMoreReferencesOnWhatTheStatusHandsOut) {
  ASSERT_EQ(Sync(), kOk);
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-desk");
  EditStore(kPhoneStore, "Cell: 111", "Cell: 1-phone");
  // No host is registered, so this run leaves an ignored conflict, which supplies the conflict,
  // field and record objects below.
  ASSERT_EQ(Sync(), kOk);

  const Owned<ISyncStatus> status = Status();
  ExpectTwoMoreReferences(*status);
  Owned<ISyncResult> result;
  ASSERT_EQ(status->GetSyncResult(kAddresses, Out(result), kOtherSide), kOk);
  ExpectTwoMoreReferences(*result);
  Owned<ISyncConflict> conflict;
  ASSERT_EQ(status->GetConflict(kAddresses, 0, Out(conflict)), kOk);
  ExpectTwoMoreReferences(*conflict);
  Owned<IConflictField> field;
  ASSERT_EQ(conflict->GetConflictField(0, Out(field)), kOk);
  ExpectTwoMoreReferences(*field);
  Owned<IRecord> record;
  ASSERT_EQ(conflict->GetRecord(&kDesk.class_id, Out(record)), kOk);
  ExpectTwoMoreReferences(*record);
  Owned<IRecordField> record_field;
  ASSERT_EQ(record->GetField(0, Out(record_field)), kOk);
  ExpectTwoMoreReferences(*record_field);

  EXPECT_EQ(ConflictCount(*status), 1);
  EXPECT_EQ(Got(*conflict, &ISyncConflict::GetSecondCode), kResolutionIgnore);
  int32_t count = -1;
  // Only the success of the call matters here, as proof that the result still works; the number
  // itself is not checked.
  EXPECT_EQ(result->GetCount(kSyncRecordsChanged, &count), kOk);
  std::u16string name(100, u'\0');
  auto size = static_cast<int32_t>(name.size());
  EXPECT_EQ(field->GetName(name.data(), &size), kOk);
  EXPECT_GT(Got(*record, &IRecord::GetFieldCount), 0);
}

TEST_F(SynchronizationTest, ARefusedChangeIsNotAppliedAndACancelledRunChangesNoStore) {
  ASSERT_EQ(Sync(), kOk);
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-new");
  HostCallback host(kCallbackConfirmations);
  host.on_confirm = [](IConfirmationData& data) {
    Owned<IConfirmationRecord> record;
    // Asks for the first changed record on Phone's side, the only change in this run. If that
    // fails, the code goes back to the engine as the host's answer.
    const Result got = data.GetRecord(&kPhone.class_id, 0, kConfirmChanged, nullptr, Out(record));
    return Failed(got) ? got : record->SetConfirmation(kConfirmationRefused);
  };
  ASSERT_EQ(session_->RegisterSyncCallback(&host), kOk);
  const std::string phone = folder_.Read(kPhoneStore);
  // A refusal is not an error: the run succeeds and only leaves the change out.
  ASSERT_EQ(Sync(), kOk);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);

  // The host answers SE_E_CANCELLED, but the caller of the run gets SE_E_SYNC_CANCELLED.
  host.on_confirm = [](IConfirmationData&) { return SE_E_CANCELLED; };
  const std::string desk = folder_.Read(kDeskStore);
  EXPECT_EQ(Sync(), SE_E_SYNC_CANCELLED);
  EXPECT_EQ(folder_.Read(kDeskStore), desk);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);

  // Without a function the host confirms everything, so the change that was held back so far can
  // go through.
  host.on_confirm = nullptr;
  ASSERT_EQ(Sync(), kOk);  // the refused change is offered again
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Cell: 1-new"));
  ASSERT_EQ(session_->UnregisterSyncCallback(&host), kOk);
}

// Progress comes, as the count of the pair's records, to every callback that asks for it. A cancel at the start of a
// run stops it before anything is written; the report at its end comes once the run is stored.
TEST_F(SynchronizationTest, ProgressReachesTheCallbacksThatAskForItAndCanCancelTheRun) {
  // Asks only for conflicts, and these runs have none, so it must hear nothing.
  RecordingCallback deaf(kCallbackConflicts);
  RecordingCallback first(kCallbackProgress);
  RecordingCallback second(kCallbackProgress | kCallbackConfirmations);
  // The order of registration matters: `first` is told before `second`, so its cancel below keeps
  // `second` from being called.
  for (ISyncCallback* callback : {static_cast<ISyncCallback*>(&deaf), static_cast<ISyncCallback*>(&first),
                                  static_cast<ISyncCallback*>(&second)}) {
    ASSERT_EQ(session_->RegisterSyncCallback(callback), kOk);
  }
  ASSERT_EQ(Sync(), kOk);
  EXPECT_THAT(deaf.calls, IsEmpty());
  // Asserted before calls[0] is used, so an empty list ends the test instead of being indexed.
  ASSERT_THAT(first.calls, ElementsAre(testing::StartsWith("progress "), testing::StartsWith("progress ")));
  // "progress " is 9 characters long, so the search from 9 finds the space after the section's
  // number. The prefix then holds whatever number the section has.
  const std::string section = first.calls[0].substr(0, first.calls[0].find(' ', 9));
  EXPECT_THAT(first.calls, ElementsAre(section + " 0 3", section + " 3 3"));  // Ada, Alan and Grace
  // The confirmation comes between the two reports: after the start, and before the run is stored.
  EXPECT_THAT(second.calls, ElementsAre(section + " 0 3", "confirm", section + " 3 3"));

  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-new");
  const std::string desk = folder_.Read(kDeskStore);
  const std::string phone = folder_.Read(kPhoneStore);
  // From now on this callback answers its progress calls with a cancel, which meets the run at its
  // first report.
  first.answer = SE_E_CANCELLED;
  second.calls.clear();
  EXPECT_EQ(Sync(), SE_E_SYNC_CANCELLED);
  EXPECT_THAT(second.calls, IsEmpty());  // told after the one that cancelled, so never
  EXPECT_EQ(folder_.Read(kDeskStore), desk);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);

  for (ISyncCallback* callback : {static_cast<ISyncCallback*>(&deaf), static_cast<ISyncCallback*>(&first),
                                  static_cast<ISyncCallback*>(&second)}) {
    ASSERT_EQ(session_->UnregisterSyncCallback(callback), kOk);
  }
}

TEST_F(SynchronizationTest, TheSummaryGivesTheEarlierRunsUpToItsCount) {
  ASSERT_EQ(Sync(), kOk);
  std::string before = "111";
  for (const std::string after : {"a", "b", "c"}) {
    // The line end is part of the match, so a short value such as "a" is found only as the whole
    // value.
    EditStore(kDeskStore, "Mobile Phone: " + before + "\n", "Mobile Phone: " + after + "\n");
    ASSERT_EQ(Sync(), kOk);
    before = after;
  }
  Owned<ISyncSummary> summary;
  ASSERT_EQ(session_->GetSyncSummary(kAddresses, Out(summary)), kOk);
  int32_t count = 0;
  ASSERT_EQ(summary->GetCount(&count), kOk);
  // Four runs were made, the first one and those for a, b and c, but the fixture's limit of 2
  // holds.
  EXPECT_EQ(count, 2);
  Owned<ISyncStatus> older;
  ASSERT_EQ(summary->GetItem(1, Out(older)), kOk);
  std::vector<std::string> earlier;
  // Item 1 is the run that took a to b, the one before the latest, and its earlier values can
  // still be read.
  EXPECT_THAT(Records(*older, kOtherSide, kSyncRecordsChanged, u"Cell", &earlier), ElementsAre("b"));
  EXPECT_THAT(earlier, ElementsAre("a"));
  Owned<ISyncStatus> none;
  EXPECT_EQ(summary->GetItem(2, Out(none)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(SynchronizationTest, AMalformedOrMissingStoreFailsTheRunAndChangesNothing) {
  ASSERT_EQ(Sync(), kOk);
  const std::string phone = folder_.Read(kPhoneStore);
  // No operation hands the text to a host, so the person who edits the store reads it on standard error.
  const std::tuple<const char*, const char*> kMalformed[] = {
      {"_UniqueID: 1\nFirst Name Ada\n", "desk/addresses.txt:2: a line must be"},
      // a record copied with its identifier
      {"_UniqueID: 1\nFirst Name: Ada\n\n_UniqueID: 1\nFirst Name: Augusta\n",
       "desk/addresses.txt:4: the record on line 1 has the _UniqueID 1 as well"},
  };
  for (const auto& [malformed, message] : kMalformed) {
    folder_.Write(kDeskStore, malformed);
    // Capturing covers just this run. Reading the captured text ends it, so each round starts a
    // new capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Sync(), SE_E_CONNECTOR_ERROR_REPORTED) << malformed;
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(message));
    EXPECT_EQ(folder_.Read(kPhoneStore), phone);
  }

  // A missing store must not be taken for an empty one, or the run would see every Desk record as
  // deleted and remove them from Phone.
  ASSERT_EQ(platform::RemoveFile(folder_.Path(kDeskStore)), platform::Error::kOk);
  EXPECT_EQ(Sync(), SE_E_FILE_ACCESS);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);
}

TEST_F(SynchronizationTest, AResultThatHoldsTheHistoryStopsTheNextRunBeforeAnyStoreChanges) {
  for (int run = 0; run < 2; ++run) ASSERT_EQ(Sync(), kOk);  // the history has a file before the latest
  Owned<ISyncStatus> status = Status();
  EXPECT_THAT(Records(*status, kOtherSide, kSyncRecordsAdded, u"Surname"), IsEmpty());
  Owned<ISyncResult> result;
  ASSERT_EQ(status->GetSyncResult(kAddresses, Out(result), kMainSide), kOk);
  Owned<IRecordList> list;
  ASSERT_EQ(result->GetRecordList(kSyncRecordsOther, Out(list), nullptr), kOk);  // no records: opens nothing
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-new");
  // Succeeds although a status, a result and a list are still held, because none of them has
  // opened the history.
  ASSERT_EQ(Sync(), kOk);
  status = Status();
  ASSERT_EQ(status->GetSyncResult(kAddresses, Out(result), kOtherSide), kOk);
  ASSERT_EQ(result->GetRecordList(kSyncRecordsChanged, Out(list), nullptr), kOk);  // holds the latest history

  EditStore(kDeskStore, "Mobile Phone: 1-new", "Mobile Phone: 1-newer");
  const std::string phone = folder_.Read(kPhoneStore);
  // The list of changed records keeps the latest history open, so the run stops with a file error
  // before it writes to Phone.
  EXPECT_EQ(Sync(), SE_E_FILE_ACCESS);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);
  // Everything obtained from the status is let go, the innermost object first, and the same run
  // can then succeed.
  list.reset();
  result.reset();
  status.reset();
  ASSERT_EQ(Sync(), kOk);
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Cell: 1-newer"));
  std::vector<std::string> earlier;
  // The temporary status lasts until the end of the whole expression, so Records can use it.
  EXPECT_THAT(Records(*Status(), kOtherSide, kSyncRecordsChanged, u"Cell", &earlier), ElementsAre("1-newer"));
  // The earlier value is 1-new, so the failed run left no trace in the history.
  EXPECT_THAT(earlier, ElementsAre("1-new"));
}

// A rotation of the history that was cut short leaves behind the files that it was dropping: the next run removes
// them, and no file of a similar name that a user may have put there.
TEST_F(SynchronizationTest, TheNextRunRemovesWhatACutShortHistoryRotationWasDropping) {
  ASSERT_EQ(Sync(), kOk);
  std::vector<std::string> names;
  ASSERT_EQ(platform::ListFolder(folder_.Path("Work"), &names), platform::Error::kOk);
  // The name of the history file is looked up rather than assumed; the leftovers must share its
  // stem.
  const auto latest = std::ranges::find_if(names, [](const std::string& name) { return name.ends_with(".zhf"); });
  ASSERT_NE(latest, names.end());
  // Cuts off the four characters of ".zhf".
  const std::string stem = "Work/" + latest->substr(0, latest->size() - 4);
  // Only the first two are leftovers: the stem, .bk with a number, then .old in either case. The
  // others have a further ending, a letter for the number, or no number.
  for (const char* ending : {".bk3.old", ".BK12.OLD", ".bk3.old.txt", ".bkx.old", ".bk.old"}) {
    folder_.Write(stem + ending, "left");
  }
  folder_.Write("Work/notes.old", "mine");
  // Gives the next run a change to carry across.
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-new");
  ASSERT_EQ(Sync(), kOk);
  EXPECT_FALSE(folder_.Has(stem + ".bk3.old"));
  EXPECT_FALSE(folder_.Has(stem + ".BK12.OLD"));
  for (const std::string& kept :
       {stem + ".bk3.old.txt", stem + ".bkx.old", stem + ".bk.old", std::string("Work/notes.old")}) {
    EXPECT_TRUE(folder_.Has(kept)) << kept;
  }
}

TEST_F(SynchronizationTest, AStatusStoreThatCannotBeOpenedStopsTheRunBeforeAnyStoreChanges) {
  ASSERT_EQ(Sync(), kOk);
  constexpr char kStatusStore[] = "Work/SyncStatus.stg";
  constexpr char kDamaged[] = "no compound file";
  folder_.Write(kStatusStore, kDamaged);
  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 1-new");
  const std::string phone = folder_.Read(kPhoneStore);
  // The failure comes before Phone is written, so Desk's edit stays pending and arrives once the
  // damaged file is gone.
  EXPECT_EQ(Sync(), SE_E_STATUS_OPEN);
  EXPECT_EQ(folder_.Read(kPhoneStore), phone);
  EXPECT_EQ(folder_.Read(kStatusStore), kDamaged);  // the earlier runs may still be saved from it

  ASSERT_EQ(platform::RemoveFile(folder_.Path(kStatusStore)), platform::Error::kOk);
  // Without the file the run starts a new status store and still finds the change, so the changes
  // don't depend on the old one.
  ASSERT_EQ(Sync(), kOk);
  EXPECT_THAT(folder_.Read(kPhoneStore), HasSubstr("Cell: 1-new"));
  EXPECT_THAT(Records(*Status(), kOtherSide, kSyncRecordsChanged, u"Cell"), ElementsAre("1-new"));
}

// A folder is good while its list is.
Owned<IFolder> FolderNamed(IFolderList& folders, std::u16string_view name) {
  for (int32_t i = 0; i < Got(folders, &IFolderList::GetCount); ++i) {
    Owned<IFolder> folder;
    EXPECT_EQ(folders.GetItem(i, Out(folder)), kOk);
    if (GotText(*folder, &IFolder::GetName) == name) return folder;
  }
  // Marks the test as failed without leaving it; the caller must check for null before using the
  // folder.
  ADD_FAILURE() << "no folder";
  return nullptr;
}

TEST_F(SynchronizationTest, MailFollowsTheFolderMap) {
  const int32_t mail = kDesk.sections.mail;
  // The Desk folders cover three cases: Inbox exists on both sides, Work is mapped to Projects by
  // hand, and Private has no partner.
  folder_.Write("desk/mail/Inbox/messages.txt", "Subject: Hello\nFrom: ada@example.org\n");
  folder_.Write("desk/mail/Work/messages.txt", "Subject: Report\n");
  folder_.Write("desk/mail/Private/messages.txt", "Subject: Diary\n");
  folder_.Write("phone/mail/Inbox/messages.txt", "Title: Hi back\n");
  // Makes the Projects folder exist without a message in it, so that it can be chosen in the map.
  folder_.Write("phone/mail/Projects/messages.txt", "# Nothing yet\n");
  ASSERT_EQ(session_->SetSectionConnector(mail, &kPhone.class_id), kOk);
  Owned<IFolderMap> map;
  ASSERT_EQ(session_->GetFolderMap(mail, Out(map)), kOk);
  Owned<IFolderList> main_folders;
  Owned<IFolderList> phone_folders;
  // List B holds the main side's folders and list A the partner's. Both lists must outlive the
  // folders taken from them below.
  ASSERT_EQ(map->GetFolderListB(Out(main_folders)), kOk);
  ASSERT_EQ(map->GetFolderListA(Out(phone_folders)), kOk);
  const Owned<IFolder> work = FolderNamed(*main_folders, u"Work");
  const Owned<IFolder> projects = FolderNamed(*phone_folders, u"Projects");
  ASSERT_TRUE(work && projects);
  // The main side's folder comes first, the partner's second.
  ASSERT_EQ(map->MapFolders(work.get(), projects.get(), 0), kOk);
  int32_t saved = 0;
  // The map is saved before the run, which has to send Work's message to Projects.
  ASSERT_EQ(map->Save(&saved), kOk);
  EditSection(*session_, mail, [](ISectionData& data) { return data.SetEnabled(1); });

  ASSERT_EQ(session_->Synchronize(mail, nullptr), kOk);
  EXPECT_THAT(folder_.Read("phone/mail/Inbox/messages.txt"), HasSubstr("Title: Hello"));
  // The folder field must not leak into the store, where the folder is already given by the path.
  EXPECT_THAT(folder_.Read("phone/mail/Inbox/messages.txt"), Not(HasSubstr("_FolderID")));
  EXPECT_THAT(folder_.Read("phone/mail/Projects/messages.txt"), HasSubstr("Title: Report"));
  EXPECT_THAT(folder_.Read("desk/mail/Inbox/messages.txt"), HasSubstr("Subject: Hi back"));
  EXPECT_THAT(folder_.Read("desk/mail/Private/messages.txt"), Not(HasSubstr("Hi back")));
  // An unmapped folder is not created on the other side.
  EXPECT_FALSE(folder_.Has("phone/mail/Private"));

  const std::string phone_inbox = folder_.Read("phone/mail/Inbox/messages.txt");
  ASSERT_EQ(session_->Synchronize(mail, nullptr), kOk);
  // With no edits in between, the second run must not copy messages back or add them twice.
  EXPECT_EQ(folder_.Read("phone/mail/Inbox/messages.txt"), phone_inbox);
}

TEST_F(SynchronizationTest, AOneWayRunKeepsToItsDirectionAndItsDates) {
  const int32_t appointments = kDesk.sections.appointments;
  folder_.Write("desk/appointments.txt",
                "Subject: Inside\nStart Date: 20270115\n\nSubject: Outside\nStart Date: 20270120\n");
  // This date lies inside the range set below, so only the direction can keep the record away from
  // Desk.
  folder_.Write("phone/appointments.txt", "Title: Phone's own\nDay: 20270110\n");
  ASSERT_EQ(session_->SetSectionConnector(appointments, &kPhone.class_id), kOk);
  Owned<ISectionData> data;
  Owned<IDateRange> range;
  ASSERT_EQ(session_->GetSectionData(appointments, Out(data), Out(range)), kOk);
  ASSERT_EQ(data->SetEnabled(1), kOk);
  ASSERT_EQ(data->SetDirection(kSectionDirectionToPartner), kOk);
  ASSERT_EQ(range->SetRangeType(kDateRangeCustom), kOk);
  // Sets the range to 1 to 16 January 2027: the record of the 15th is inside, that of the 20th
  // outside. The getters and setters are paired as member pointers so that both ends take the same
  // steps.
  for (const auto& [get, set, day] : {std::tuple(&IDateRange::GetStart, &IDateRange::SetStart, 1),
                                      std::tuple(&IDateRange::GetEnd, &IDateRange::SetEnd, 16)}) {
    Owned<IDateTime> date;
    ASSERT_EQ(((*range).*get)(Out(date)), kOk);
    ASSERT_EQ(date->SetDate(2027, 1, day), kOk);
    ASSERT_EQ(((*range).*set)(date.get()), kOk);
  }
  // The edited data and range are handed back to the session before the run that has to follow
  // them.
  ASSERT_EQ(session_->SetSectionData(appointments, data.get(), range.get()), kOk);

  ASSERT_EQ(session_->Synchronize(appointments, nullptr), kOk);
  EXPECT_THAT(folder_.Read("phone/appointments.txt"), HasSubstr("Title: Inside"));
  EXPECT_THAT(folder_.Read("phone/appointments.txt"), Not(HasSubstr("Outside")));
  EXPECT_THAT(folder_.Read("desk/appointments.txt"), Not(HasSubstr("Phone's own")));

  // This record came from Desk and was then edited on Phone. In a one-way run even such a change
  // must not travel back.
  EditStore("phone/appointments.txt", "Title: Inside", "Title: Changed on the phone");
  const std::string desk = folder_.Read("desk/appointments.txt");
  ASSERT_EQ(session_->Synchronize(appointments, nullptr), kOk);
  EXPECT_EQ(folder_.Read("desk/appointments.txt"), desk);
}

}  // namespace
}  // namespace zrbond::test
