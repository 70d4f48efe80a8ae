// Table text in a resource script, of version 3 or 4 as the first byte of the input says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scratch_folder.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  if (size == 0) return 0;
  const auto form = data[0] % 2 ? zrbond::TableFileType::kResourceScript4 : zrbond::TableFileType::kResourceScript3;
  const std::string path = folder.Write("input.rc2", data + 1, size - 1);
  zrbond::WorkingTable working;
  if (working.Create() != zrbond::kTableOk || working.Open() != zrbond::kTableOk) abort();
  std::string table_name;
  static_cast<void>(zrbond::ReadTableFile(working.tables(), path, form, nullptr, &table_name));
  return 0;
}
