// A connector module, loaded as a data file: its table resource, read as tables are, and its string resources.
#include <cstddef>
#include <cstdint>

#include "platform/resources.h"
#include "scratch_folder.h"
#include "tables/formats/carriers/memory_carrier.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"

namespace {

// Those of the first block, and those from which the filters read their operators' names.
constexpr uint32_t kStringRanges[][2] = {{0, 20}, {53000, 53060}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  const std::string path = folder.Write("input.dll", data, size);
  zrbond::platform::ResourceModule module;
  if (module.Load(path) != zrbond::platform::Error::kOk) return 0;
  module.FindData(zrbond::kTableResourceName);
  for (const auto& [first, end] : kStringRanges) {
    for (uint32_t id = first; id < end; ++id) module.FindString(id);
  }
  zrbond::WorkingTable working;
  if (working.Create() != zrbond::kTableOk || working.Open() != zrbond::kTableOk) abort();
  static_cast<void>(zrbond::ReadTableFile(working.tables(), path, zrbond::TableFileType::kModule4, nullptr));
  return 0;
}
