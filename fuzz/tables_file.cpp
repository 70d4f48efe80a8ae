// A binary tables file, read into working tables as the tables update and the converters read one.
#include <cstddef>
#include <cstdint>

#include "scratch_folder.h"
#include "tables/formats/binary_reader.h"
#include "tables/formats/working_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  const std::string path = folder.Write("input.ztb", data, size);
  zrbond::WorkingTable working;
  if (working.Create() != zrbond::kTableOk || working.Open() != zrbond::kTableOk) abort();
  static_cast<void>(zrbond::ProcessZtbFile(path, nullptr, working.tables()));
  return 0;
}
