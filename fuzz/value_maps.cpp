// The stored value maps of a section pair. What a session stores after loading them must load as it was stored.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "valuemaps/value_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<zrbond::ValueMaps> maps = zrbond::ParseValueMaps({data, size});
  if (!maps) return 0;
  // Not the input itself: a map of a field that no pair names, for one, is dropped.
  const zrbond::Bytes stored = zrbond::SerializeValueMaps(*maps);
  const std::optional<zrbond::ValueMaps> again = zrbond::ParseValueMaps(stored);
  if (!again || zrbond::SerializeValueMaps(*again) != stored) abort();
  return 0;
}
