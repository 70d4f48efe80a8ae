// A profile file, loaded as an engine session loads it: the header, the default profile and the pairs' profiles.
#include <cstddef>
#include <cstdint>

#include "runtime/profile/profile.h"
#include "scratch_folder.h"

namespace {

constexpr int32_t kMaxPairs = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  folder.Clear();
  const std::string path = folder.Write("zrbond.zpf", data, size);

  zrbond::CZRXProfile header(path);
  if (!header.ReadWriteHeader(false)) return 0;
  // A load creates a record for each pair that the header claims, as a new configuration needs; more than a main
  // system has only make the run slow.
  const int32_t pairs = header.section_count;
  if (pairs > kMaxPairs) return 0;
  for (const int32_t number : {zrbond::kDefaultProfileNumber, zrbond::ProfileNumber(0), zrbond::ProfileNumber(pairs)}) {
    zrbond::CZRXProfile profile(path);
    if (IsFailure(profile.Load(number))) continue;
    profile.GetFileIndexes();
    profile.GetPrimaryFileIndex();
  }
  return 0;
}
