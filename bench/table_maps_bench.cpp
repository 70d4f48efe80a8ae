// Field maps in a tables file, ten times as many: adding each under the lowest free id, and deleting a system with
// all the maps from or to it, should each take about ten times as long.
#include <map>
#include <string>

#include "bench_support.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "tables/table_database.h"
#include "tables/table_operations.h"

namespace zrbond::bench {
namespace {

constexpr int kDeleted = 2;  // the system that is deleted, with the maps from or to it
constexpr int kKept = 3;
constexpr int kOther = 4;

System SystemWithId(int id) {
  System system;
  system.head.SysID = static_cast<int16_t>(id);
  system.head.section_count = 1;
  SetFixedText(system.head.SysName, "System " + std::to_string(id));
  system.sections.push_back({.SectionID = 1, .SectionType = 3});
  return system;
}

FieldList ListOf(int system) {
  FieldList list{{.COUNT = 3, .APP = static_cast<uint16_t>(system), .SECID = 1, .SECTYPE = 3}};
  SetFixedText(list.head.NAME, "Addresses");
  for (const char* name : {"First Name", "Last Name", "E-mail"}) {
    FieldRecord& field = list.fields.emplace_back();
    SetFixedText(field.Name, name);
    SetFixedText(field.Label, name);
    field.ItemNo = 1;
    field.Type = 'A';
  }
  return list;
}

// A tables file with three systems and their lists, and no maps; empty when it could not be made.
std::string EmptyTables() {
  static const std::string made = [] {
    const std::string path = SharedFolder().Path("maps_empty.ztb");
    TableDatabase tables;
    if (ZRTBCreate(path) != kTableOk || ZRTBOpen(tables, path, kTablesReadWrite) != kTableOk) return std::string();
    for (const int id : {kDeleted, kKept, kOther}) {
      if (ZRTBAddSystem(tables, id, SystemWithId(id)) != kTableOk ||
          ZRTBAddFieldList(tables, id - kDeleted, ListOf(id)) != kTableOk) {
        return std::string();
      }
    }
    return ZRTBClose(tables) == kTableOk ? path : std::string();
  }();
  return made;
}

// Every third map is a copy that uses the record of the own map before it, and joins the same systems. Of every twelve
// maps, four own maps and two copies are from the deleted system.
bool AddMaps(TableDatabase& tables, int count) {
  int last_own = 0;
  int last_source = kDeleted;
  for (int map = 0; map < count; ++map) {
    const int id = ZRTBFindFreeFieldMapId(tables);
    if (id <= 0) return false;
    const int source = map % 3 == 2 ? last_source : map % 4 < 2 ? kDeleted : kKept;
    MapConfigRecord config{.section_type = 3,
                           .source = MakeMapEnd(source, 1),
                           .target = MakeMapEnd(source == kDeleted ? kKept : kOther, 1)};
    TableError added = kTableOk;
    if (map % 3 == 2) {
      config.config_id = static_cast<uint16_t>(last_own);
      added = ZRTBAddFieldMap(tables, id, &config, nullptr);
    } else {
      const FieldMap record{{.source_list = static_cast<uint16_t>(source - kDeleted),
                             .target_list = static_cast<uint16_t>(source - kDeleted + 1)},
                            {0, 1, 2}};
      added = ZRTBAddFieldMap(tables, id, &config, &record);
      last_own = id;
      last_source = source;
    }
    if (added != kTableOk) return false;
  }
  return true;
}

// The tables with that many maps; empty when they could not be made.
std::string TablesWithMaps(int count) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(count); found != made.end()) return found->second;
  const std::string path = SharedFolder().Path("maps" + std::to_string(count) + ".ztb");
  TableDatabase tables;
  const bool ok = !EmptyTables().empty() &&
                  platform::CopyFileTo(EmptyTables(), path, platform::IfExists::kReplace) == platform::Error::kOk &&
                  ZRTBOpen(tables, path, kTablesReadWrite) == kTableOk && AddMaps(tables, count) &&
                  ZRTBClose(tables) == kTableOk;
  return made[count] = ok ? path : std::string();
}

// Opens a fresh copy of `source` outside the measured time.
bool OpenCopy(benchmark::State& state, const std::string& source, TableDatabase& tables) {
  state.PauseTiming();
  const std::string path = SharedFolder().Path("maps_work.ztb");
  const bool opened = platform::CopyFileTo(source, path, platform::IfExists::kReplace) == platform::Error::kOk &&
                      ZRTBOpen(tables, path, kTablesReadWrite) == kTableOk;
  state.ResumeTiming();
  return opened;
}

void AddUnderFreeIds(benchmark::State& state, int count) {
  const std::string empty = EmptyTables();
  if (empty.empty()) return Fail(state, "no tables");
  for (auto _ : state) {
    TableDatabase tables;
    if (!OpenCopy(state, empty, tables)) return Fail(state, "the tables did not open");
    if (!AddMaps(tables, count)) return Fail(state, "a map was not added");
    if (ZRTBGetFieldMapCount(tables) != count) return Fail(state, "maps are missing");
    state.PauseTiming();
    static_cast<void>(ZRTBClose(tables));  // the copy is thrown away
    state.ResumeTiming();
  }
}

void DeleteSystem(benchmark::State& state, int count) {
  const std::string source = TablesWithMaps(count);
  if (source.empty()) return Fail(state, "no tables");
  for (auto _ : state) {
    TableDatabase tables;
    if (!OpenCopy(state, source, tables)) return Fail(state, "the tables did not open");
    if (ZRTBDeleteSystemAndMaps(tables, kDeleted) != kTableOk) return Fail(state, "the system was not deleted");
    if (ZRTBGetFieldMapCount(tables) != count - count / 12 * 6) return Fail(state, "the wrong maps went");
    state.PauseTiming();
    static_cast<void>(ZRTBClose(tables));  // the copy is thrown away
    state.ResumeTiming();
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {3000, 30000}) {
    const std::string size = std::to_string(count);
    RegisterSide("free_map_id_growth/" + size, [count](benchmark::State& state) { AddUnderFreeIds(state, count); });
    RegisterSide("delete_system_growth/" + size, [count](benchmark::State& state) { DeleteSystem(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
