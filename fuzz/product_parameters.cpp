// A product parameter store, opened and changed as session parameters change it: each change reads the tables of
// contents on the way.
#include <cstddef>
#include <cstdint>

#include "engine/parameters/product_info.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  folder.Write("ProdInfo.cfg", data, size);
  zrbond::CProdInfo store(zrbond::kDefaultCipherKey);
  if (store.Open(folder.Path("")) != zrbond::kOk) return 0;
  static_cast<void>(store.WriteParameterValue("Fuzz.Product", "Colour", "blue"));
  static_cast<void>(store.RemoveParameterValue("Sample.Product", "First"));
  static_cast<void>(store.Close());
  return 0;
}
