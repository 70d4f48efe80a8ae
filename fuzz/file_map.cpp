// The bytes of a multi-file map, read as a profile load reads them, in either map mode; the first byte of the input
// chooses the mode. What a save writes of the map must load as it was written.
#include <cstddef>
#include <cstdint>

#include "runtime/profile/file_map_lists.h"
#include "runtime/profile/profile.h"

namespace {

zrbond::Bytes LoadAndStore(uint32_t mode, zrbond::ByteSpan entries) {
  zrbond::CZRXProfile profile;
  profile.file_version = zrbond::kProfileFileVersion;
  profile.ResetFileMap(true);
  zrbond::SetFileMapMode(profile, mode);
  profile.ParseFileMap(entries);
  for (const int32_t index : profile.GetFileIndexes()) {
    profile.GetFileEntries(index);
    profile.GetOtherFileEntries(index);
  }
  return profile.SerializeFileMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t mode = data[0] % 2 ? zrbond::kFileMapTwoLists : zrbond::kFileMapSingleList;
  const zrbond::Bytes stored = LoadAndStore(mode, {data + 1, size - 1});
  // Not the input itself, since a load drops what it cannot read.
  const zrbond::Bytes again = LoadAndStore(mode, zrbond::ByteSpan(stored).subspan(sizeof(uint32_t)));
  if (again != stored) abort();
  return 0;
}
