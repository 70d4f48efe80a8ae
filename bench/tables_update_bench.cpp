// Updating the tables from ten times as many installed connectors should take about ten times as long: once when each
// connector is new, and once again when nothing has changed.
#include <map>
#include <string>

#include "bench_support.h"
#include "peers/connector_registration.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "runtime/text/format.h"
#include "tables/table_database.h"
#include "tables/update/tables_update.h"

namespace zrbond::bench {
namespace {

constexpr CategoryMask kFirstCategory = {kCategoryMaskWords, {0x1}};
constexpr int16_t kFirstSystemId = 2;

Guid ClassOf(int connector) {
  return {
      0x6B4D0000U + static_cast<uint32_t>(connector), 0x1C52, 0x4E70, {0x9B, 0x26, 0xD3, 0xFA, 0x50, 0x71, 0xC8, 0xE4}};
}

std::string Replaced(std::string text, std::string_view part, std::string_view replacement) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + replacement.size())) {
    text.replace(at, part.size(), replacement);
  }
  return text;
}

// The sample connector Desk, which the build puts beside the program, under another class and system id.
std::string ConnectorText(const std::string& desk, int connector, const std::string& class_text) {
  const std::string id = std::to_string(kFirstSystemId + connector);
  std::string text = Replaced(desk, "{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3}", class_text);
  text = Replaced(text, "SYSTEM=2,", "SYSTEM=" + id + ",");
  text = Replaced(text, "APP=2\r\n", "APP=" + id + "\r\n");
  return Replaced(text, "\"Desk\"", "\"Book " + std::to_string(connector) + "\"");
}

// A registry file with that many connectors, each in category 0 with its table text; empty when it could not be made.
std::string RegistryWithConnectors(int connectors) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(connectors); found != made.end()) return found->second;
  const std::string prefix = "update" + std::to_string(connectors);
  std::string desk;
  const std::string desk_path =
      platform::JoinPath(platform::FolderOf(platform::ModulePath(nullptr)), "connectors/desk.txt");
  if (platform::ReadWholeFile(desk_path, &desk) != platform::Error::kOk) return {};
  std::string registry;
  for (int connector = 0; connector < connectors; ++connector) {
    const std::string class_text = platform::GuidToText(ClassOf(connector));
    const std::string table = SharedFolder().Path(prefix + "_" + std::to_string(connector) + ".txt");
    if (platform::WriteWholeFile(table, ConnectorText(desk, connector, class_text)) != platform::Error::kOk) return {};
    registry += "[HKEY_CLASSES_ROOT\\" + ServerKeyPath(class_text) + "]\n@=" + table + "\n";
    registry += "[HKEY_CLASSES_ROOT\\" + ClassKeyPath(class_text) + "\\" + CategoryKeyPath(CategoryId(0)) + "]\n";
  }
  const std::string path = SharedFolder().Path(prefix + ".registry");
  if (platform::WriteWholeFile(path, registry) != platform::Error::kOk) return {};
  return made[connectors] = path;
}

// Each run starts from no tables, and `again` measures the second update, which finds nothing changed.
// Whether no tables file is left: removed, or there was none.
bool RemoveTables(const std::string& tables) {
  const platform::Error error = platform::RemoveFile(tables);
  return error == platform::Error::kOk || platform::IsNotFound(error);
}

void Update(benchmark::State& state, int connectors, bool again) {
  const std::string registry = RegistryWithConnectors(connectors);
  if (registry.empty()) return Fail(state, "no registry");
  platform::WriteEnvironment(platform::kRegistryVariable, registry);
  const std::string tables = SharedFolder().Path("update" + std::to_string(connectors) + ".ztb");
  const std::string configuration = platform::FolderOf(tables);
  const CConnectorReady ready(1, configuration, "ZRDATA");
  const auto update = [&] { return UpdateTablesFromConnectors(&kFirstCategory, nullptr, &ready, tables, nullptr); };
  for (auto _ : state) {
    if (again) {
      state.PauseTiming();
      if (!RemoveTables(tables)) return Fail(state, "the tables file could not be removed");
      const TableError first = update();
      state.ResumeTiming();
      if (first != kTableOk) return Fail(state, "the first update failed");
    } else if (!RemoveTables(tables)) {
      return Fail(state, "the tables file could not be removed");
    }
    if (update() != kTableOk) return Fail(state, "the update failed");
  }
  TableDatabase written;
  if (ZRTBOpen(written, tables, kTablesRead) != kTableOk || ZRTBGetSystemCount(written) != connectors) {
    Fail(state, "connectors are missing from the tables");
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int connectors : {20, 200}) {
    const std::string size = std::to_string(connectors);
    RegisterSide("tables_update_growth/" + size,
                 [connectors](benchmark::State& state) { Update(state, connectors, false); });
    RegisterSide("tables_update_again_growth/" + size,
                 [connectors](benchmark::State& state) { Update(state, connectors, true); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
