#include "tables/update/connector_text.h"

#include "platform/guid.h"
#include "runtime/text/format.h"
#include "tables/formats/read_fixture.h"

namespace zrbond::test {

std::string ConnectorText(const std::vector<MadeUpSystem>& systems) {
  std::string system_lines;
  std::string list_lines;
  size_t list_count = 0;
  for (const MadeUpSystem& system : systems) {
    const char* name = system.name.c_str();
    system_lines += StringPrintf("SYSTEM=%d,1,1,%s,zrsdk,,0,,,,,%s,1,,2,0,0,1\n", system.id, name, name);
    system_lines += StringPrintf("SYSTEMEX1=8,%x,0,0,0,0,0,0,0\n", system.product_flags);
    system_lines += (system.companion ? "SYSTEMEX2=0,0,0,0,0,," : "SYSTEMEX2=0,0,0,0,0,") +
                    platform::GuidToText(system.connector) + "\nSECTION=1,3,Cards,,1,,,2,0\n";
    for (const int index : system.lists) {
      list_lines +=
          StringPrintf("LISTID=%d\nAPP=%d\nSECID=%d\nSECTYPE=3\nNAME=%s\n", index, system.id, index + 1, name);
      list_lines += "COUNT=1\nFIELD=1,Last,Last,1,A,64,0,,,0,0,21020\n";
      ++list_count;
    }
  }
  return WithCrLf("TYPE=SYSTEM\nCOUNT=" + std::to_string(systems.size()) + '\n' + system_lines +
                  "TYPE=FIELDS\nCOUNT=" + std::to_string(list_count) + '\n' + list_lines + "TYPE=MAPS\nCOUNT=0\n");
}

}  // namespace zrbond::test
