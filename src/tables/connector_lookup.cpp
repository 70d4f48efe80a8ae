#include "tables/connector_lookup.h"

#include "runtime/log/logging.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("zruptbl");

std::string InBraces(std::string_view class_text) {
  const std::string text(class_text);
  return text.find('{') == std::string::npos ? "{" + text + "}" : text;
}

}  // namespace

TableError FindSystemForConnector(std::string_view class_text, TableDatabase& tables, uint16_t* system_id) {
  *system_id = 0;
  const std::string clsid = InBraces(class_text);
  if (const TableError error = FindSystemByClsid(tables, clsid, system_id); error != kTableOk) {
    return kLog.ErrorS(clsid + " could not be found", error);
  }
  return kTableOk;
}

TableError SetMainSystemForConnector(std::string_view class_text, const std::string& tables_path) {
  TableDatabase tables;
  if (ZRTBOpen(tables, tables_path, kTablesReadWrite) != kTableOk) {
    return kLog.ErrorS(tables_path + " could not be opened", kTablesFileNotOpened);
  }
  const std::string clsid = InBraces(class_text);
  uint16_t system_id = 0;
  if (FindSystemByClsid(tables, clsid, &system_id) != kTableOk) {
    return kLog.ErrorS(clsid + " could not be found", kTablesUnknownConnector);
  }
  static_cast<void>(ZRTBSetMainSystem(tables, system_id));  // succeeds on any open handle
  // It is the close that writes the change.
  if (const TableError error = ZRTBClose(tables); error != kTableOk) {
    return kLog.ErrorS(clsid + " could not set main system", error);
  }
  return kTableOk;
}

TableError GetTablesMainSystem(const std::string& tables_path, uint16_t* system_id) {
  TableDatabase tables;
  if (ZRTBOpen(tables, tables_path, kTablesRead) != kTableOk) {
    return kLog.ErrorS(tables_path + " could not be opened", kTablesFileNotOpened);
  }
  const int16_t main_system = ZRTBGetMainSystem(tables);
  if (main_system < 0) return kLog.Error(kTablesNoMainSystem);
  *system_id = static_cast<uint16_t>(main_system);
  return kTableOk;
}

}  // namespace zrbond
