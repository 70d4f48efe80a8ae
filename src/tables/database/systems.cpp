// The system table.
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "tables/database/table_internals.h"
#include "tables/table_operations.h"
#include "tables/table_text.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("SystemID");

constexpr int kSystemTableGrowth = 32;

TableError LoadSystem(TableDatabase& tables, int id, Bytes* stored, System* system) {
  if (!ZRTBIsSystemValid(tables, id)) return kTableBadId;
  *stored = RecordFileReadAll(FileOf(tables), StateOf(tables).system_offsets[id - 1]);
  std::optional<System> parsed = ParseSystem(*stored);
  RETURN_IF_ERROR(Require(tables, parsed.has_value(), kTableIoFailed));
  if (HoldsAnsiText(tables)) RETURN_IF_ERROR(ZRTBSetLastError(tables, ConvertTexts(ZRTBAnsiToUtf8InPlace, &*parsed)));
  *system = std::move(*parsed);
  return kTableOk;
}

// Returns the error of the text conversion, if there is one; `stored` is filled all the same.
TableError EncodeSystem(const TableDatabase& tables, System system, Bytes* stored) {
  const TableError error = HoldsAnsiText(tables) ? ConvertTexts(ZRTBUtf8ToAnsiInPlace, &system) : kTableOk;
  *stored = RecordBytes(system);
  return error;
}

TableError RequireStorable(TableDatabase& tables, const System& system) {
  RETURN_IF_ERROR(RequireWritable(tables));
  return Require(tables, system.sections.size() <= kMaxStoredCount, kTableInconsistent);
}

// The descriptors are read once: deleting maps changes no other map's descriptor.
TableError DeleteMapsOfSystem(TableDatabase& tables, int id) {
  const std::vector<MapConfigRecord> configs = FieldMapConfigs(tables);
  std::unordered_map<int, std::vector<int>> copies;  // by the id that their descriptor names
  for (const MapConfigRecord& config : configs) {
    if (config.config_id != config.map_id) copies[config.config_id].push_back(config.map_id);
  }
  for (const MapConfigRecord& config : configs) {
    if (config.source.system != id && config.target.system != id) continue;
    const bool went_as_a_copy = !IsFieldMapUsed(tables, config.map_id);
    if (went_as_a_copy) continue;
    const auto found = copies.find(config.map_id);
    const std::span<const int> copies_of_map = found == copies.end() ? std::span<const int>() : found->second;
    RETURN_IF_ERROR(DeleteFieldMapWithCopies(tables, config.map_id, copies_of_map));
  }
  return kTableOk;
}

TableError DeleteFieldListsOfSystem(TableDatabase& tables, int id) {
  for (const int index : FieldListIndexesOf(tables, id)) RETURN_IF_ERROR(ZRTBDeleteFieldList(tables, index));
  return kTableOk;
}

template <typename Predicate>
TableError FindSystem(TableDatabase& tables, uint16_t* found_id, Predicate matches) {
  for (const int id : UsedSystemIds(tables)) {
    System system;
    if (const TableError error = ZRTBReadSystem(tables, id, &system); error != kTableOk) {
      static_cast<void>(kLog.ErrorS("Cannot read the system record.", error));  // the search reports its own
      return ZRTBSetLastError(tables, kTableIoFailed);
    }
    if (matches(system.head)) {
      *found_id = static_cast<uint16_t>(system.head.SysID);
      return kTableOk;
    }
  }
  return ZRTBSetLastError(tables, kTableNotFound);
}

}  // namespace

bool ZRTBIsSystemValid(TableDatabase& tables, int id) {
  return CheckId(tables, IsIdUsed(StateOf(tables).system_offsets, id));
}

bool ZRTBIsSystemFree(TableDatabase& tables, int id) {
  return CheckId(tables, IsIdFree(StateOf(tables).system_offsets, id));
}

int32_t ZRTBGetSystemLength(TableDatabase& tables, int id) {
  if (!ZRTBIsSystemValid(tables, id)) return 0;
  const int32_t length = RecordFileGetLength(FileOf(tables), StateOf(tables).system_offsets[id - 1]);
  static_cast<void>(Require(tables, length > 0, kTableIoFailed));  // the length of 0 tells the caller
  return length;
}

int ZRTBFindFreeSystemId(TableDatabase& tables) {
  if (RequireWritable(tables) != kTableOk) return kNoTableId;
  int id = kHubSystemId + 1;
  while (IsIdUsed(StateOf(tables).system_offsets, id)) ++id;
  if (IsIdFree(StateOf(tables).system_offsets, id)) return id;
  const size_t capacity = StateOf(tables).system_offsets.size() + kSystemTableGrowth;
  return GrowTable(tables, StateOf(tables).system_offsets, capacity) == kTableOk ? id : kNoTableId;
}

TableError ZRTBReadSystem(TableDatabase& tables, int id, System* system) {
  Bytes stored;
  return LoadSystem(tables, id, &stored, system);
}

TableError ZRTBReadSystem(TableDatabase& tables, int id, WritableByteSpan buffer) {
  Bytes stored;
  System system;
  RETURN_IF_ERROR(LoadSystem(tables, id, &stored, &system));
  // A buffer too small for all sections gets only the head's text converted.
  const size_t converted_size = stored.size() <= buffer.size() ? stored.size() : sizeof(SystemRecord);
  CopyRecordOut(stored, RecordBytes(system), converted_size, buffer);
  return kTableOk;
}

TableError ZRTBAddSystem(TableDatabase& tables, int id, const System& system) {
  RETURN_IF_ERROR(RequireStorable(tables, system));
  Bytes stored;
  const TableError text_error = EncodeSystem(tables, system, &stored);
  if (AddGrowsTable(StateOf(tables).system_offsets, id, kSystemIdLimit)) {
    RETURN_IF_ERROR(GrowTable(tables, StateOf(tables).system_offsets, id + kSystemTableGrowth));
  }
  if (!ZRTBIsSystemFree(tables, id)) return kTableBadId;
  int32_t offset = 0;
  const TableError appended = RecordFileAppend(FileOf(tables), stored, &offset);
  RETURN_IF_ERROR(Require(tables, appended == kTableOk, AsWriteResult(appended)));
  StateOf(tables).system_offsets[id - 1] = offset;
  ++StateOf(tables).header.system_count;
  static_cast<void>(NoteChange(tables));  // cannot fail
  // A name that cannot be converted does not keep a connector out of the tables; only the last error tells.
  static_cast<void>(ZRTBSetLastError(tables, text_error));
  return kTableOk;
}

TableError ZRTBWriteSystem(TableDatabase& tables, int id, const System& system) {
  RETURN_IF_ERROR(RequireStorable(tables, system));
  Bytes stored;
  RETURN_IF_ERROR(ZRTBSetLastError(tables, EncodeSystem(tables, system, &stored)));
  if (!ZRTBIsSystemValid(tables, id)) return kTableBadId;
  int32_t offset = StateOf(tables).system_offsets[id - 1];
  const TableError rewritten = RecordFileRewrite(FileOf(tables), &offset, stored);
  RETURN_IF_ERROR(Require(tables, rewritten == kTableOk, AsWriteResult(rewritten)));
  StateOf(tables).system_offsets[id - 1] = offset;
  return NoteChange(tables);
}

TableError ZRTBDeleteSystem(TableDatabase& tables, int id) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (!ZRTBIsSystemValid(tables, id)) return kTableBadId;
  RETURN_IF_ERROR(
      ZRTBSetLastError(tables, RecordFileFreeRecord(FileOf(tables), StateOf(tables).system_offsets[id - 1])));
  StateOf(tables).system_offsets[id - 1] = 0;
  --StateOf(tables).header.system_count;
  return NoteChange(tables);
}

TableError ZRTBDeleteSystemAndMaps(TableDatabase& tables, int id) {
  RETURN_IF_ERROR(Require(tables, ZRTBDeleteSystem(tables, id) == kTableOk, kTableInconsistent));
  RETURN_IF_ERROR(Require(tables, DeleteMapsOfSystem(tables, id) == kTableOk, kTableIoFailed));
  return Require(tables, DeleteFieldListsOfSystem(tables, id) == kTableOk, kTableIoFailed);
}

TableError FindSystemByClsid(TableDatabase& tables, std::string_view clsid, uint16_t* id) {
  RETURN_IF_ERROR(Require(tables, clsid.size() < sizeof(SystemRecord::IConnectorCLSID), kTableNotFound));
  return FindSystem(tables, id, [clsid](const SystemRecord& head) {
    return platform::EqualsIgnoreCase(FixedText(head.IConnectorCLSID), clsid) ||
           platform::EqualsIgnoreCase(FixedText(head.ICompanionCLSID), clsid);
  });
}

TableError FindSystemByCode(TableDatabase& tables, std::string_view code, uint16_t* id) {
  return FindSystem(tables, id, [code](const SystemRecord& head) {
    return platform::EqualsIgnoreCase(FixedText(head.SystemCode), code);
  });
}

}  // namespace zrbond
