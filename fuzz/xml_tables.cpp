// XML tables, as a connector hands them over in memory and as a file beside its definition; the first byte of the
// input chooses the form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/file.h"
#include "scratch_folder.h"
#include "tables/formats/working_table.h"
#include "tables/formats/xml/system_definition.h"
#include "tables/formats/xml/xml_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  static const bool has_definition =
      zrbond::platform::WriteWholeFile(folder.Path(zrbond::kSystemDefinitionName), zrbond::SystemDefinitionText()) ==
      zrbond::platform::Error::kOk;
  if (!has_definition) abort();
  if (size == 0) return 0;

  zrbond::WorkingTable working;
  if (working.Create() != zrbond::kTableOk || working.Open() != zrbond::kTableOk) abort();
  if (data[0] % 2) {
    static_cast<void>(zrbond::ReadXmlTable(folder.Write("input.xml", data + 1, size - 1), nullptr, working.tables()));
  } else {
    static_cast<void>(
        zrbond::ReadXmlTableFromMemory({reinterpret_cast<const char*>(data + 1), size - 1}, working.tables()));
  }
  return 0;
}
