/*
 * Checks how the status store keeps runs in a compound file: what a save writes, how older runs
 * rotate, which damage a load reports or skips, and how attachment contents are counted. The
 * fixture makes a new store object on the same folder for each call, so what a save leaves behind
 * is found through that folder's file. A marker in main.counts.other identifies a run after it has
 * moved to an older number. Damage opens the file directly between a save and a load. The
 * attachment tests also take the shared root, whose content streams hold the reference counts that
 * saves raise and lower.
 */
#include "status_store/status_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/compound_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

using platform::CompoundFile;
using platform::Storage;
using platform::StorageAccess;

// Section and subsection are the pair a run is stored under, as in "Section 0, SubSection 0".
// history_mode is not set here, and KeepsEverythingOfARun expects it back as
// kHistoryOfOtherSystem.
SystemsInfoRecord SystemsOf(int32_t section, int32_t subsection) {
  SystemsInfoRecord systems;
  systems.section = section;
  systems.subsection = subsection;
  SetFixedText(systems.main_system, u"{00000000-0000-0000-0000-000000000001}");
  SetFixedText(systems.other_system, u"{00000000-0000-0000-0000-000000000002}");
  SetFixedText(systems.system_name, u"Phone");
  return systems;
}

// The history name is given without an extension and comes back with one: "desk-phone" is loaded
// as "desk-phone.zhf".
SectionOutcomeRecord OutcomeOf(const std::string& history_name, uint32_t marker) {
  SectionOutcomeRecord outcome;
  outcome.time = {.year = 2026, .month = 12, .day = 29, .hour = 7};
  outcome.history_name = history_name;
  outcome.main.counts.other = marker;
  // The lists hold different values, so two that were swapped in storage would not compare equal.
  outcome.main.records = {.added = {2, 3}, .changed = {4}, .changed_from = {0}, .deleted = {5}, .other = {6, 7}};
  outcome.other.records = {.added = {8}};
  ConflictFieldRecord field;
  SetFixedText(field.first_name, u"Phone");
  SetFixedText(field.first_value, u"1");
  SetFixedText(field.second_value, u"2");
  field.side = kConflictSideOther;
  // One conflict has two fields and the next has none, so fields that slip from one conflict to
  // another are noticed.
  outcome.conflicts = {{.first_code = 1, .second_code = 3, .record_id = 4, .fields = {field, field}},
                       {.first_code = 2, .record_id = 9}};
  return outcome;
}

class StatusStoreTest : public testing::Test {
 protected:
  // `keep_count` is the number of older runs a save may keep. With the default 0 a save replaces
  // the current run and leaves the older ones where they are.
  CSyncAttributesStorage Store(int32_t keep_count = 0) const {
    CSyncAttributesStorage store(folder_.path());
    store.SetKeepCount(keep_count);
    return store;
  }

  StatusError Save(int32_t section, const std::string& history_name, uint32_t marker, int32_t keep_count = 0) const {
    const SystemsInfoRecord systems = SystemsOf(section, 0);
    const SectionOutcomeRecord outcome = OutcomeOf(history_name, marker);
    return Store(keep_count).Save(&systems, &outcome, false, nullptr);
  }

  // The expected status is checked here, so callers that only want the error can ignore the
  // returned list. A mismatch does not stop the test, and the list may then be empty.
  std::vector<StoredRun> Load(int32_t run_index, StatusError expected = kStatusOk) const {
    std::vector<StoredRun> runs;
    EXPECT_EQ(Store().Load(&runs, run_index), expected);
    return runs;
  }

  int32_t Count(int32_t section) const {
    // Starts at a value that is no count, so a call that reports success without setting it is
    // noticed.
    int32_t count = -1;
    EXPECT_EQ(Store().CountStoredRuns(section, 0, &count), kStatusOk);
    return count;
  }

  // Changes the file behind the store's back.
  template <typename Change>
  void Damage(Change&& change) const {
    // The ASSERT macros return from the enclosing function, which is why this one is void. A
    // failed ASSERT inside `change` leaves only that callable, and the file is still closed. The
    // close is checked because the change has to be in the file before the next load.
    CompoundFile file;
    ASSERT_EQ(file.Open(Path(), StorageAccess::kReadWrite), kOk);
    change(file.root());
    ASSERT_EQ(file.Close(), kOk);
  }

  std::string Path() const { return folder_.Path(kStatusFileName); }

  TempFolder folder_;
};

TEST_F(StatusStoreTest, KeepsEverythingOfARun) {
  ASSERT_EQ(Save(3, "desk-phone", 17), kStatusOk);
  const std::vector<StoredRun> runs = Load(kCurrentRun);
  ASSERT_EQ(runs.size(), 1);
  const StoredRun& run = runs[0];
  const SectionOutcomeRecord expected = OutcomeOf("desk-phone", 17);
  EXPECT_EQ(run.systems.section, 3);
  EXPECT_EQ(FixedText(run.systems.system_name), u"Phone");
  EXPECT_EQ(run.systems.history_mode, kHistoryOfOtherSystem);
  EXPECT_EQ(run.outcome.time.hour, 7);
  EXPECT_EQ(run.outcome.history_name, "desk-phone.zhf");
  EXPECT_EQ(run.outcome.main.counts.other, 17);
  EXPECT_EQ(run.outcome.main.records, expected.main.records);
  EXPECT_EQ(run.outcome.other.records, expected.other.records);
  ASSERT_EQ(run.outcome.conflicts.size(), 2);
  EXPECT_EQ(run.outcome.conflicts[0].second_code, 3);
  ASSERT_EQ(run.outcome.conflicts[0].fields.size(), 2);
  EXPECT_EQ(FixedText(run.outcome.conflicts[0].fields[1].second_value), u"2");
  EXPECT_EQ(run.outcome.conflicts[0].fields[1].side, kConflictSideOther);
  EXPECT_TRUE(run.outcome.conflicts[1].fields.empty());
}

// The lists are stored in the order 3, 0, 1, 2, 4 of the format: added, changed, changed from, deleted, other.
TEST_F(StatusStoreTest, StoresTheListsInTheFormatsOrder) {
  ASSERT_EQ(Save(0, "h", 0), kStatusOk);
  CompoundFile file;
  ASSERT_EQ(file.Open(Path(), StorageAccess::kRead), kOk);
  Storage run, side, lists;
  // Reads the streams directly instead of through Load, since a save and a load that agreed on a
  // wrong order would hide it.
  ASSERT_EQ(file.root().OpenStorage("Section 0, SubSection 0", &run), kOk);
  ASSERT_EQ(run.OpenStorage("MainRecords", &side), kOk);
  ASSERT_EQ(side.OpenStorage("SyncResultRecs", &lists), kOk);
  platform::Stream stream;
  ASSERT_EQ(lists.OpenStream("", &stream), kOk);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(stream.ReadAll(&bytes), kOk);
  // Each list is its count followed by its values: 2 added (2, 3), 1 changed (4), 1 changed from
  // (0), 1 deleted (5), 2 other (6, 7). That makes 12 words, or 48 bytes.
  const std::vector<uint32_t> expected = {2, 2, 3, 1, 4, 1, 0, 1, 5, 2, 6, 7};
  ASSERT_EQ(bytes.size(), expected.size() * 4);
  EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), bytes.size()), 0);
}

TEST_F(StatusStoreTest, LoadsTheCurrentRunsOrTheOlderOnesOfANumber) {
  // Markers run from 0 to 11. The last save is current, and older run n holds marker 10 - n, so
  // number 10 holds marker 0.
  for (int32_t run = 0; run < 12; ++run) ASSERT_EQ(Save(0, "h", run, 16), kStatusOk);
  ASSERT_EQ(Save(2, "h", 100), kStatusOk);
  // The current runs of all pairs load together, here those of sections 0 and 2. Asking for an
  // older number that no pair has gives an empty list and success.
  EXPECT_EQ(Load(kCurrentRun).size(), 2);
  const std::vector<StoredRun> older = Load(10);  // stored as "_bka"
  ASSERT_EQ(older.size(), 1);
  EXPECT_EQ(older[0].outcome.main.counts.other, 0);
  EXPECT_EQ(Load(11).size(), 0);
}

TEST_F(StatusStoreTest, NamesTheHistoryFileThatARunsFileHasBecome) {
  ASSERT_EQ(Save(0, "same", 0, 5), kStatusOk);
  ASSERT_EQ(Save(0, "same", 1, 5), kStatusOk);
  ASSERT_EQ(Save(0, "same", 2, 5), kStatusOk);
  ASSERT_EQ(Save(0, "other", 3, 5), kStatusOk);
  EXPECT_EQ(Load(kCurrentRun)[0].outcome.history_name, "other.zhf");
  EXPECT_EQ(Load(0)[0].outcome.history_name, "same.zhf");
  // The suffix counts the newer runs that used the same history name. Older run 0 has none,
  // because the run after it wrote "other", so it keeps ".zhf". Older run 1 has one and becomes
  // ".bk0", and older run 2 has two and becomes ".bk1".
  EXPECT_EQ(Load(1)[0].outcome.history_name, "same.bk0");
  EXPECT_EQ(Load(2)[0].outcome.history_name, "same.bk1");
}

TEST_F(StatusStoreTest, RotatesOlderRunsAndKeepsAsManyAsAsked) {
  // Five saves with three older runs kept leave markers 4 (current), 3, 2 and 1. Marker 0 has
  // fallen out, and the count of 4 includes the current run.
  for (uint32_t run = 0; run < 5; ++run) ASSERT_EQ(Save(0, "h", run, 3), kStatusOk);
  EXPECT_EQ(Count(0), 4);
  EXPECT_EQ(Load(kCurrentRun)[0].outcome.main.counts.other, 4);
  EXPECT_EQ(Load(0)[0].outcome.main.counts.other, 3);
  EXPECT_EQ(Load(2)[0].outcome.main.counts.other, 1);
  EXPECT_TRUE(Load(3).empty());

  ASSERT_EQ(Save(0, "h", 5, 0), kStatusOk);  // replaces the current run alone
  // A keep count of 0 does not trim older runs that are already stored: all three stay, with
  // marker 3 still at number 0.
  EXPECT_EQ(Count(0), 4);
  EXPECT_EQ(Load(0)[0].outcome.main.counts.other, 3);
}

TEST_F(StatusStoreTest, CountsRunsUpToTheFirstGap) {
  for (uint32_t run = 0; run < 3; ++run) ASSERT_EQ(Save(0, "h", run, 4), kStatusOk);
  EXPECT_EQ(Count(0), 3);
  EXPECT_EQ(Count(1), 0);
  // The file now holds the current run and older run 1. Counting stops at the missing number 0, so
  // the run behind the gap is not counted.
  Damage([](const Storage& root) { ASSERT_EQ(root.Destroy("Section 0, SubSection 0_bk0"), kOk); });
  EXPECT_EQ(Count(0), 1);
}

TEST_F(StatusStoreTest, AMissingFileIsNoRunAndRemovingFromItCreatesNothing) {
  int32_t count = 0;
  EXPECT_EQ(Store().CountStoredRuns(0, 0, &count), kStatusFileMissing);
  Load(kCurrentRun, kStatusFileMissing);
  const SystemsInfoRecord systems = SystemsOf(0, 0);
  const SectionOutcomeRecord outcome;
  // The third argument asks for the current run to be removed. With no file there is nothing to
  // remove, which counts as success, and the file must not be created along the way.
  EXPECT_EQ(Store().Save(&systems, &outcome, true, nullptr), kStatusOk);
  EXPECT_FALSE(folder_.Has(kStatusFileName));
  EXPECT_EQ(Store().Save(nullptr, &outcome, false, nullptr), kStatusNullPointer);
}

TEST_F(StatusStoreTest, RemovesOnlyTheCurrentRun) {
  ASSERT_EQ(Save(0, "h", 0, 2), kStatusOk);
  ASSERT_EQ(Save(0, "h", 1, 2), kStatusOk);
  const SystemsInfoRecord systems = SystemsOf(0, 0);
  const SectionOutcomeRecord outcome;
  ASSERT_EQ(Store().Save(&systems, &outcome, true, nullptr), kStatusOk);
  EXPECT_TRUE(Load(kCurrentRun).empty());
  // Removal does not move older run 0 up. The pair is left with no current run.
  EXPECT_EQ(Load(0).size(), 1);
}

TEST_F(StatusStoreTest, AFileWithoutItsVersionIsOfTheFirstAndAnotherVersionIsRefused) {
  ASSERT_EQ(Save(0, "h", 0), kStatusOk);
  Damage([](const Storage& root) { ASSERT_EQ(root.Destroy(""), kOk); });
  EXPECT_EQ(Load(kCurrentRun).size(), 1);
  Damage([](const Storage& root) {
    const uint32_t version = 2;
    ASSERT_EQ(root.WriteStream("", &version, sizeof(version)), kOk);
  });
  // Another version fails the whole load with an error, unlike a damaged run, which is only left
  // out.
  Load(kCurrentRun, kStatusBadVersion);
}

// Each damage leaves the run out of the load, and the others in.
TEST_F(StatusStoreTest, SkipsRunsThatCannotBeReadWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> storages;  // inside the run, each in the one before
    std::string bytes;                  // the new content of the last one's record stream; empty to destroy it
  };
  // The length is passed to the string because the words contain zero bytes, at which a plain C
  // string would end.
  const auto words = [](std::vector<uint32_t> values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4);
  };
  // Both headers are 16 zero bytes, a name length and the name. 300 is the length of the long
  // name, and 5 counts the four characters of "..\x" and the closing zero.
  const std::string long_name_header = std::string(16, '\0') + words({300}) + std::string(300, 'a');
  const std::string escaping_header = std::string(16, '\0') + words({5}) + std::string("..\\x") + '\0';
  // The counts are larger than what follows them: 1000 values are announced with one present, and
  // 3 conflicts where OutcomeOf stored 2. An empty storage list means the run's own stream is
  // overwritten.
  const Case cases[] = {
      {"no systems", {"SystemsInfo"}, ""},
      {"no conflict fields", {"Conflicts", "ConflictFields"}, ""},
      {"a list longer than its stream", {"MainRecords", "SyncResultRecs"}, words({1000, 1})},
      {"more conflicts than items", {"Conflicts"}, words({3})},
      {"a name too long for its extension", {}, long_name_header},
      {"a name that leaves the folder", {}, escaping_header},
  };
  for (const Case& damage : cases) {
    SCOPED_TRACE(damage.what);
    // Each round saves over the run damaged in the round before, so a damaged current run must not
    // block its replacement. Section 1 stays undamaged and has to survive each load.
    ASSERT_EQ(Save(0, "h", 0), kStatusOk);
    ASSERT_EQ(Save(1, "h", 0), kStatusOk);
    Damage([&](const Storage& root) {
      Storage storage;
      ASSERT_EQ(root.OpenStorage("Section 0, SubSection 0", &storage), kOk);
      // Walks down to the parent of the last storage. Writing i + 1 < size instead of i < size - 1
      // keeps the unsigned size from wrapping around when the list is empty.
      for (size_t i = 0; i + 1 < damage.storages.size(); ++i) {
        ASSERT_EQ(storage.OpenStorage(damage.storages[i], &storage), kOk);
      }
      // back() needs at least one storage, so a case with empty bytes has to name one. The return
      // leaves only the lambda, and Damage still closes the file.
      if (damage.bytes.empty()) {
        ASSERT_EQ(storage.Destroy(damage.storages.back()), kOk);
        return;
      }
      if (!damage.storages.empty()) {
        ASSERT_EQ(storage.OpenStorage(damage.storages.back(), &storage), kOk);
      }
      ASSERT_EQ(storage.WriteStream("", damage.bytes.data(), damage.bytes.size()), kOk);
    });
    const std::vector<StoredRun> runs = Load(kCurrentRun);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].systems.section, 1);
  }
}

// One damaged byte anywhere in the file, a name of the directory among them: the next run's save or load fails, or the
// load gives that run alone. A damaged run name must not stand beside the new run as another current run of the pair.
TEST_F(StatusStoreTest, ARunSavedOverADamagedByteIsReportedOrKept) {
  const SystemsInfoRecord systems = SystemsOf(0, 0);
  SectionOutcomeRecord outcome;  // small, so that the file is mostly its directory
  outcome.history_name = "h";
  outcome.main.counts.other = 1;
  outcome.main.records = {.added = {2, 3}, .deleted = {5}};
  outcome.conflicts = {{.first_code = 1, .record_id = 9}};
  ASSERT_EQ(Store().Save(&systems, &outcome, false, nullptr), kStatusOk);
  // The file on disk holds marker 1. Each save below writes marker 2, so a load that still shows
  // the old run can be told from one that shows the new run.
  outcome.main.counts.other = 2;
  std::string original;
  ASSERT_EQ(platform::ReadWholeFile(Path(), &original), platform::Error::kOk);

  // Every byte here; under Wine each open costs so much more that about forty bytes spread over the file stand for
  // the rest there.
  const size_t step = test::kOnWindows ? original.size() / 40 + 1 : 1;
  std::vector<std::string> silent;
  for (size_t offset = 0; offset < original.size(); offset += step) {
    // The remainder is 0 to 254, so the value is 1 to 255 and the XOR changes the byte each time.
    // Offset 7 gives 259 % 255 = 4, and so 5.
    const int flip = 1 + static_cast<int>(offset * 37 % 255);  // a spread of changes, from one bit to every bit
    std::string damaged = original;
    damaged[offset] = static_cast<char>(damaged[offset] ^ flip);
    ASSERT_EQ(platform::WriteWholeFile(Path(), damaged), platform::Error::kOk);
    std::vector<StoredRun> runs;
    // An error from either call counts as reported. The load is tried only after a save that
    // succeeded.
    if (IsFailure(Store().Save(&systems, &outcome, false, nullptr)) || IsFailure(Store().Load(&runs, kCurrentRun))) {
      continue;
    }
    if (runs.size() != 1 || runs[0].outcome.main.counts.other != 2) {
      // Collected instead of asserted, so that one test run lists every offset that failed
      // together with its change.
      silent.push_back(std::to_string(offset) + " ^ " + std::to_string(flip));
    }
  }
  EXPECT_TRUE(silent.empty()) << testing::PrintToString(silent);
}

TEST_F(StatusStoreTest, AShortSystemsRecordReadsAsTheOtherSystemsHistory) {
  ASSERT_EQ(Save(0, "h", 0), kStatusOk);
  Damage([](const Storage& root) {
    Storage run, info;
    ASSERT_EQ(root.OpenStorage("Section 0, SubSection 0", &run), kOk);
    ASSERT_EQ(run.OpenStorage("SystemsInfo", &info), kOk);
    SystemsInfoRecord systems = SystemsOf(0, 0);
    systems.history_mode = kHistoryOfMainSystem;
    // The record in memory says kHistoryOfMainSystem, but only its first 364 bytes are stored.
    // Getting kHistoryOfOtherSystem back shows that the load supplies the value itself for a
    // record this short.
    ASSERT_EQ(info.WriteStream("", &systems, 364), kOk);
  });
  EXPECT_EQ(Load(kCurrentRun).at(0).systems.history_mode, kHistoryOfOtherSystem);
}

TEST_F(StatusStoreTest, AttachmentReferencesAreOptionalAndCountTheirContents) {
  ASSERT_EQ(Save(0, "h", 0), kStatusOk);
  // Starts with one entry, so the empty list below shows that the call clears what it was given. A
  // run that does not exist, number 4, is no error either.
  AttachmentRefList references = {AttachmentRefEntry{.record_id = 5}};
  EXPECT_EQ(Store().LoadAttachmentsInfo(&references, 0, 0, kCurrentRun), kOk);
  EXPECT_TRUE(references.empty());
  EXPECT_EQ(Store().LoadAttachmentsInfo(&references, 0, 0, 4), kOk);

  {
    // The content has to exist with a count before a run can refer to it. The block releases the
    // shared root after the commit, before the next save.
    std::shared_ptr<SharedRoot> root;
    ASSERT_EQ(Store().OpenAttachmentsContent(&root), kOk);
    const ContentReferenceCount count = 0;
    ASSERT_EQ(root->contents().WriteStream("c1", &count, sizeof(count)), kOk);
    ASSERT_EQ(root->Commit(), kOk);
  }
  AttachmentRefEntry entry{.record_id = 5};
  SetFixedText(entry.content_name, u"c1");
  // The same content is named twice in one run, and each entry counts, so the save raises the
  // count from 0 to 2.
  const AttachmentRefList stored = {entry, entry};
  const SystemsInfoRecord systems = SystemsOf(0, 0);
  const SectionOutcomeRecord outcome = OutcomeOf("h", 0);
  ASSERT_EQ(Store(1).Save(&systems, &outcome, false, &stored), kStatusOk);
  ASSERT_EQ(Store().LoadAttachmentsInfo(&references, 0, 0, kCurrentRun), kOk);
  EXPECT_EQ(references.size(), 2);

  const auto count_of_content = [&] {
    // Opens the root anew for each question, and -1 stands for a content stream that is gone.
    std::shared_ptr<SharedRoot> root;
    EXPECT_EQ(Store().OpenAttachmentsContent(&root), kOk);
    platform::Stream stream;
    ContentReferenceCount count = 0;
    if (Failed(root->contents().OpenStream("c1", &stream))) return -1;
    EXPECT_EQ(stream.ReadExactly(&count, sizeof(count)), kOk);
    return static_cast<int>(count);
  };
  EXPECT_EQ(count_of_content(), 2);
  ASSERT_EQ(Store(1).Save(&systems, &outcome, false, nullptr),
            kStatusOk);  // the run with references becomes older run 0
  // Moving to an older number does not change the references. They are given up when the run is
  // dropped, and a content whose count reaches zero is removed with them.
  EXPECT_EQ(count_of_content(), 2);
  ASSERT_EQ(Store(1).Save(&systems, &outcome, false, nullptr), kStatusOk);  // and now falls out
  EXPECT_EQ(count_of_content(), -1);
}

// With no older runs kept, a replaced run gives up its contents, but not before the new run has counted those it
// reuses.
TEST_F(StatusStoreTest, ReplacedCurrentRunGivesUpContentsTheNewRunDoesNotName) {
  // Held through the whole test, so the saves work while the root is open, and count_of sees their
  // changes without opening it again.
  std::shared_ptr<SharedRoot> root;
  ASSERT_EQ(Store().OpenAttachmentsContent(&root), kOk);
  const ContentReferenceCount zero = 0;
  ASSERT_EQ(root->contents().WriteStream("kept", &zero, sizeof(zero)), kOk);
  ASSERT_EQ(root->contents().WriteStream("dropped", &zero, sizeof(zero)), kOk);
  const auto count_of = [&](const char* name) {
    platform::Stream stream;
    ContentReferenceCount count = 0;
    if (Failed(root->contents().OpenStream(name, &stream))) return -1;
    EXPECT_EQ(stream.ReadExactly(&count, sizeof(count)), kOk);
    return static_cast<int>(count);
  };
  const auto entry_for = [](const char16_t* name) {
    AttachmentRefEntry entry{.record_id = 1};
    SetFixedText(entry.content_name, name);
    return entry;
  };
  const SystemsInfoRecord systems = SystemsOf(0, 0);
  const SectionOutcomeRecord outcome = OutcomeOf("h", 0);

  const AttachmentRefList first = {entry_for(u"kept"), entry_for(u"dropped")};
  ASSERT_EQ(Store().Save(&systems, &outcome, false, &first), kStatusOk);
  EXPECT_EQ(count_of("kept"), 1);
  EXPECT_EQ(count_of("dropped"), 1);

  const AttachmentRefList second = {entry_for(u"kept")};
  // Counting first takes "kept" from 1 to 2, and releasing the old run brings it back to 1. In the
  // opposite order it would reach 0 and be removed before the new run could count it. "dropped"
  // goes from 1 to 0 and disappears.
  ASSERT_EQ(Store().Save(&systems, &outcome, false, &second), kStatusOk);
  EXPECT_EQ(count_of("kept"), 1);
  EXPECT_EQ(count_of("dropped"), -1);

  // A null list names no contents, so replacing the last run that used "kept" removes it.
  ASSERT_EQ(Store().Save(&systems, &outcome, false, nullptr), kStatusOk);
  EXPECT_EQ(count_of("kept"), -1);
}

// While one configuration's store is held open, another's is a file of its own.
TEST_F(StatusStoreTest, HoldsOneSharedRootForEachFile) {
  TempFolder second;
  std::shared_ptr<SharedRoot> held;
  ASSERT_EQ(Store().OpenAttachmentsContent(&held), kOk);
  ASSERT_EQ(Save(0, "first", 0), kStatusOk);

  // Has a folder of its own while the first root is still held. If the root were shared without
  // regard to the path, this save would land in the first file, and both runs would show up in one
  // load.
  CSyncAttributesStorage other(second.path());
  const SystemsInfoRecord systems = SystemsOf(4, 0);
  const SectionOutcomeRecord outcome = OutcomeOf("second", 0);
  ASSERT_EQ(other.Save(&systems, &outcome, false, nullptr), kStatusOk);
  std::vector<StoredRun> runs;
  ASSERT_EQ(other.Load(&runs, kCurrentRun), kStatusOk);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].systems.section, 4);
  EXPECT_EQ(Load(kCurrentRun).at(0).outcome.history_name, "first.zhf");
  // With the last outside holder gone, the load has to find the run in the file itself, although
  // it was saved while the root was held.
  held.reset();
  EXPECT_EQ(Load(kCurrentRun).size(), 1);
}

}  // namespace
}  // namespace zrbond::test
