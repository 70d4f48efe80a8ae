// The status store "SyncStatus.stg": the latest run of each section pair, some runs before it, and the contents of
// their attachments.
//
// The file is always opened exclusively. While attachment contents are in use it stays open as the "shared root", and
// every operation of the same module goes through that. A module with its own copy of this code, such as the
// translator, does not see the library's shared root: it must close the attachments manager before it loads or saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "status_store/run_records.h"
#include "status_store/shared_root.h"
#include "status_store/status_errors.h"
#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kStatusFileName[] = "SyncStatus.stg";

// Older runs are numbered from 0, the most recent one.
inline constexpr int32_t kCurrentRun = -1;
inline constexpr int32_t kMaxOlderRuns = 16;

// For Load: any section type, or any sub-type.
inline constexpr int32_t kAnyPairId = -1;

// Holds nothing open between its operations.
class CSyncAttributesStorage {
 public:
  explicit CSyncAttributesStorage(std::string_view folder);

  // How many older runs Save keeps, at most kMaxOlderRuns; none until this is called.
  void SetKeepCount(int32_t count) { keep_count_ = count; }

  // Appends that run of every pair that has it, or only of the pairs whose systems information holds that type and
  // sub-type (each kAnyPairId for all). A run that cannot be read is left out, and is no failure. kStatusFileMissing,
  // kStatusBadVersion or kStatusReadWriteFailed.
  StatusError Load(std::vector<StoredRun>* runs, int32_t run_index, int32_t section = kAnyPairId,
                   int32_t subsection = kAnyPairId) const;

  // Makes this the pair's current run, after moving the stored ones back by one; the file is created when it is
  // missing. `references` may be null. With `remove`, it only drops the pair's current run.
  StatusError Save(const SystemsInfoRecord* systems, const SectionOutcomeRecord* outcome, bool remove,
                   const AttachmentRefList* references) const;

  // The current run and the older ones up to the first gap. kStatusFileMissing or kStatusReadWriteFailed.
  StatusError CountStoredRuns(int32_t section, int32_t subsection, int32_t* count) const;

  // The list is empty for a run that does not exist or has none. The result of kStatusOpenFailed or
  // kStatusReadWriteFailed, or the storage's failure to open the run.
  [[nodiscard]] Result LoadAttachmentsInfo(AttachmentRefList* references, int32_t section, int32_t subsection,
                                           int32_t run_index) const;

  // Makes the caller a user of the file's shared root, for as long as it holds the pointer. The file is created when it
  // is missing. Fails with a storage result.
  [[nodiscard]] Result OpenAttachmentsContent(std::shared_ptr<SharedRoot>* root) const;

 private:
  std::string path_;
  int32_t keep_count_ = 0;
};

}  // namespace zrbond
