// Table text, as a file of each version and as the text that a connector hands over in memory. The first byte of the
// input chooses the form; the text follows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scratch_folder.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"

namespace {

using zrbond::TableFileType;

constexpr TableFileType kForms[] = {TableFileType::kText2, TableFileType::kText3, TableFileType::kText4,
                                    TableFileType::kMemoryText3, TableFileType::kMemoryText4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  if (size == 0) return 0;
  const TableFileType form = kForms[data[0] % std::size(kForms)];
  zrbond::WorkingTable working;
  if (working.Create() != zrbond::kTableOk || working.Open() != zrbond::kTableOk) abort();
  if (form == TableFileType::kMemoryText3 || form == TableFileType::kMemoryText4) {
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);  // ends at its first NUL, as handed over
    static_cast<void>(zrbond::ReadTablesFromMemory(text.c_str(), working.tables(), form));
  } else {
    const std::string path = folder.Write("input.txt", data + 1, size - 1);
    static_cast<void>(zrbond::ReadTableFile(working.tables(), path, form, nullptr));
  }
  return 0;
}
