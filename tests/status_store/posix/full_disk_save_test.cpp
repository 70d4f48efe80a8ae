// Storing a run when the system refuses to write the file.
#include <gtest/gtest.h>

#include <vector>

#include "status_store/status_store.h"
#include "support/posix/file_size_limit.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

// Far below the size of any status store.
constexpr size_t kTooSmallForAStore = 512;

// The marker goes into a counter that the test reads back to see which run it has loaded. No
// attachment list is given.
StatusError SaveRun(const CSyncAttributesStorage& store, uint32_t marker) {
  SystemsInfoRecord systems;
  SectionOutcomeRecord outcome;
  outcome.history_name = "h";
  outcome.main.counts.other = marker;
  return store.Save(&systems, &outcome, false, nullptr);
}

TEST(FullDiskSaveTest, AFullDiskFailsTheSaveAndKeepsTheRunsStoredBefore) {
  const TempFolder folder;
  CSyncAttributesStorage store(folder.path());
  store.SetKeepCount(2);
  ASSERT_EQ(SaveRun(store, 1), kStatusOk);
  ASSERT_EQ(SaveRun(store, 2), kStatusOk);

  {
    // The limit ends with this block, so the loads below run without it.
    const ScopedFileSizeLimit full(kTooSmallForAStore);
    EXPECT_EQ(SaveRun(store, 3), kStatusReadWriteFailed);
  }

  std::vector<StoredRun> current;
  std::vector<StoredRun> older;
  ASSERT_EQ(store.Load(&current, kCurrentRun), kStatusOk);
  ASSERT_EQ(store.Load(&older, 0), kStatusOk);
  ASSERT_EQ(current.size(), 1u);
  ASSERT_EQ(older.size(), 1u);
  // With two older runs allowed, a save moves the current run to older number 0. The failed third
  // save must undo or avoid that move: run 2 is still current and run 1 is still older run 0.
  EXPECT_EQ(current[0].outcome.main.counts.other, 2u);
  EXPECT_EQ(older[0].outcome.main.counts.other, 1u);
}

}  // namespace
}  // namespace zrbond::test
