// A status store, read as the results read it: each stored run of each pair, and their attachments' lists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scratch_folder.h"
#include "status_store/status_store.h"

namespace {

constexpr size_t kPairsRead = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  folder.Write(zrbond::kStatusFileName, data, size);
  const zrbond::CSyncAttributesStorage store(folder.Path(""));

  std::vector<zrbond::StoredRun> current;
  if (IsFailure(store.Load(&current, zrbond::kCurrentRun))) return 0;
  // Each reading opens the file anew, so a few pairs show all that the others would.
  for (size_t pair = 0; pair < current.size() && pair < kPairsRead; ++pair) {
    const zrbond::StoredRun& run = current[pair];
    const int32_t section = run.systems.section;
    const int32_t subsection = run.systems.subsection;
    int32_t count = 0;
    static_cast<void>(store.CountStoredRuns(section, subsection, &count));  // a failure counts none
    for (int32_t run_index = zrbond::kCurrentRun; run_index < count && run_index < zrbond::kMaxOlderRuns; ++run_index) {
      std::vector<zrbond::StoredRun> runs;
      static_cast<void>(store.Load(&runs, run_index));  // what is read, not what is answered, is tried
      zrbond::AttachmentRefList references;
      static_cast<void>(store.LoadAttachmentsInfo(&references, section, subsection, run_index));
    }
  }
  return 0;
}
