// The field-map table. A map's descriptor is in its slot, and its record at the key of the same number as its id.
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr int kFieldMapTableGrowth = 512;

FieldMapSlot SlotOf(const MapConfigRecord& config) {
  return {.config_id = config.config_id,
          .second_id = config.second_id,
          .source_system = config.source.system,
          .target_system = config.target.system,
          .source_list_number = config.source.list_number,
          .target_list_number = config.target.list_number,
          .flags = static_cast<uint16_t>(config.flags),
          .section_type = static_cast<uint8_t>(config.section_type)};
}

// What the key of a map without a record of its own points at.
Bytes PlaceholderRecord() {
  return RecordBytes(FieldMap{{kUnmapped, kUnmapped, "Dummy map record", kMapRecordBase | kMapRecordPlaceholder},
                              {kUnmapped, kUnmapped}});
}

int OwnerOfRecord(const TableDatabase& tables, int id, int config_id) {
  return IsFieldMapUsed(tables, config_id) ? config_id : id;
}

// Where the search for a free map id may begin for a handle: every id below it was in use when it was last searched
// for, and none has been deleted since. The handle's layout is shared with the translator engine, so this is kept
// beside it, and it holds only while the handle's key index stays where it was.
class FreeIdSearches {
 public:
  FreeIdSearches() { alive_ = true; }
  FreeIdSearches(const FreeIdSearches&) = delete;
  FreeIdSearches& operator=(const FreeIdSearches&) = delete;
  ~FreeIdSearches() { alive_ = false; }

  // Null while the module's static objects are destroyed; every search then begins at 1.
  static FreeIdSearches* Instance() {
    static FreeIdSearches searches;
    return alive_ ? &searches : nullptr;
  }

  int StartOf(const TableDatabase& tables) {
    const std::lock_guard lock(mutex_);
    const auto found = starts_.find(&tables);
    if (found == starts_.end() || !found->second.IsFor(tables)) return 1;
    return found->second.id;
  }

  void Found(const TableDatabase& tables, int id) {
    const std::lock_guard lock(mutex_);
    starts_[&tables] = {FileOf(tables).key_offsets().data(), FileOf(tables).key_offsets().size(), id};
  }

  void Freed(const TableDatabase& tables, int id) {
    const std::lock_guard lock(mutex_);
    const auto found = starts_.find(&tables);
    if (found != starts_.end()) found->second.id = std::min(found->second.id, id);
  }

  void Forget(const TableDatabase& tables) {
    const std::lock_guard lock(mutex_);
    starts_.erase(&tables);
  }

 private:
  struct Start {
    const int32_t* keys = nullptr;
    size_t key_count = 0;
    int id = 1;

    bool IsFor(const TableDatabase& tables) const {
      return keys == FileOf(tables).key_offsets().data() && key_count == FileOf(tables).key_offsets().size();
    }
  };

  static inline bool alive_ = false;

  std::mutex mutex_;
  std::unordered_map<const TableDatabase*, Start> starts_;
};

// 0 when the map has no record.
int32_t RecordOffsetOf(TableDatabase& tables, int id) {
  int32_t offset = 0;
  static_cast<void>(RecordFileGetKeyOffset(FileOf(tables), ZRTBResolveMapConfig(tables, id), &offset));  // 0 tells
  return offset;
}

// The key index has one entry more than the table, for the header.
TableError GrowFieldMapTable(TableDatabase& tables, int capacity) {
  const int32_t missing_keys = capacity + 1 - FileOf(tables).header().key_capacity;
  if (missing_keys > 0) RETURN_IF_ERROR(ZRTBSetLastError(tables, RecordFileGrowIndex(FileOf(tables), missing_keys)));
  return GrowTable(tables, StateOf(tables).field_maps, capacity);
}

TableError EncodeFieldMap(TableDatabase& tables, FieldMap map, Bytes* stored) {
  const int field_count = ZRTBGetFieldListFieldCount(tables, map.head.source_list);
  RETURN_IF_ERROR(Require(tables, field_count >= 0, kTableBadFieldMap));
  map.entries.resize(field_count, kUnmapped);
  *stored = RecordBytes(map);
  return kTableOk;
}

TableError AppendAtKey(TableDatabase& tables, int id, ByteSpan record) {
  int32_t offset = 0;
  const TableError appended = RecordFileAppend(FileOf(tables), record, &offset);
  RETURN_IF_ERROR(Require(tables, appended == kTableOk, AsWriteResult(appended)));
  return ZRTBSetLastError(tables, RecordFileLinkKey(FileOf(tables), id, offset));
}

TableError AddOwnRecord(TableDatabase& tables, int id, const FieldMap& map) {
  Bytes stored;
  RETURN_IF_ERROR(EncodeFieldMap(tables, map, &stored));
  RETURN_IF_ERROR(AppendAtKey(tables, id, stored));
  if ((map.head.flags & kMapRecordBase) && id > StateOf(tables).header.last_base_map) {
    StateOf(tables).header.last_base_map = static_cast<int16_t>(id);
  }
  return kTableOk;
}

TableError RewriteRecord(TableDatabase& tables, int id, const FieldMap& map) {
  Bytes stored;
  RETURN_IF_ERROR(EncodeFieldMap(tables, map, &stored));
  int32_t offset = 0;
  const bool stored_in_place = RecordFileGetKeyOffset(FileOf(tables), id, &offset) == kTableOk &&
                               RecordFileRewrite(FileOf(tables), &offset, stored) == kTableOk &&
                               RecordFileSetKeyOffset(FileOf(tables), id, offset) == kTableOk;
  return Require(tables, stored_in_place, kTableIoFailed);
}

}  // namespace

void ForgetFreeFieldMapSearch(const TableDatabase& tables) {
  if (FreeIdSearches* searches = FreeIdSearches::Instance()) searches->Forget(tables);
}

bool ZRTBIsFieldMapValid(TableDatabase& tables, int id) { return CheckId(tables, IsFieldMapUsed(tables, id)); }

bool ZRTBIsFieldMapFree(TableDatabase& tables, int id) {
  int32_t offset = 0;
  const bool key_free = RecordFileGetKeyOffset(FileOf(tables), id, &offset) == kTableOk && offset == 0;
  return CheckId(tables, InRange(int64_t{id} - 1, StateOf(tables).field_maps) && key_free);
}

int ZRTBResolveMapConfig(TableDatabase& tables, int id) {
  return ZRTBIsFieldMapValid(tables, id) ? OwnerOfRecord(tables, id, StateOf(tables).field_maps[id - 1].config_id) : id;
}

int32_t ZRTBGetFieldMapLength(TableDatabase& tables, int id) {
  const int32_t length =
      IsFieldMapUsed(tables, id) ? RecordFileGetLength(FileOf(tables), RecordOffsetOf(tables, id)) : 0;
  static_cast<void>(Require(tables, length > 0, kTableNoMapRecord));  // the length of 0 tells the caller
  return length;
}

int ZRTBFindFreeFieldMapId(TableDatabase& tables) {
  if (RequireWritable(tables) != kTableOk) return kNoTableId;
  FreeIdSearches* searches = FreeIdSearches::Instance();
  int id = searches ? searches->StartOf(tables) : 1;
  while (IsFieldMapUsed(tables, id)) ++id;
  if (searches) searches->Found(tables, id);
  if (ZRTBIsFieldMapFree(tables, id)) return id;
  const int capacity = static_cast<int>(StateOf(tables).field_maps.size()) + kFieldMapTableGrowth;
  return GrowFieldMapTable(tables, capacity) == kTableOk ? id : kNoTableId;
}

TableError ZRTBReadFieldMap(TableDatabase& tables, int id, MapConfigRecord* config, FieldMap* map) {
  if (!ZRTBIsFieldMapValid(tables, id)) return kTableBadId;
  if (map) {
    std::optional<FieldMap> parsed = ParseFieldMap(RecordFileReadAll(FileOf(tables), RecordOffsetOf(tables, id)));
    RETURN_IF_ERROR(Require(tables, parsed.has_value(), kTableIoFailed));
    *map = std::move(*parsed);
  }
  if (config) *config = ConfigOfFieldMap(tables, id);
  return kTableOk;
}

TableError ZRTBReadFieldMap(TableDatabase& tables, int id, MapConfigRecord* config, WritableByteSpan buffer) {
  if (!ZRTBIsFieldMapValid(tables, id)) return kTableBadId;
  if (!buffer.empty()) {
    const Bytes stored = RecordFileReadAll(FileOf(tables), RecordOffsetOf(tables, id));
    RETURN_IF_ERROR(Require(tables, stored.size() == buffer.size(), kTableIoFailed));
    std::ranges::copy(stored, buffer.begin());
  }
  if (config) *config = ConfigOfFieldMap(tables, id);
  return kTableOk;
}

TableError ZRTBAddFieldMap(TableDatabase& tables, int id, const MapConfigRecord* config, const FieldMap* map) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (AddGrowsTable(StateOf(tables).field_maps, id, kFieldMapIdLimit)) {
    RETURN_IF_ERROR(GrowFieldMapTable(tables, id + kFieldMapTableGrowth));
  }
  if (!ZRTBIsFieldMapFree(tables, id)) return kTableBadId;
  RETURN_IF_ERROR(Require(tables, config || map, kTableBadFieldMap));

  FieldMapSlot slot = config ? SlotOf(*config) : FieldMapSlot{};
  if (map) {
    RETURN_IF_ERROR(AddOwnRecord(tables, id, *map));
    if (config) slot.config_id = static_cast<uint16_t>(id);
  } else {
    if (!ZRTBIsFieldMapValid(tables, slot.config_id)) return kTableBadId;
    RETURN_IF_ERROR(AppendAtKey(tables, id, PlaceholderRecord()));
  }
  StateOf(tables).field_maps[id - 1] = slot;
  ++StateOf(tables).header.field_map_count;
  return NoteChange(tables);
}

TableError ZRTBWriteFieldMap(TableDatabase& tables, int id, const MapConfigRecord* config, const FieldMap* map) {
  if (!ZRTBIsFieldMapValid(tables, id)) return kTableBadId;
  RETURN_IF_ERROR(RequireWritable(tables));
  const FieldMapSlot slot = config ? SlotOf(*config) : StateOf(tables).field_maps[id - 1];
  if (map) RETURN_IF_ERROR(RewriteRecord(tables, OwnerOfRecord(tables, id, slot.config_id), *map));
  StateOf(tables).field_maps[id - 1] = slot;
  return NoteChange(tables);
}

TableError ZRTBDeleteFieldMap(TableDatabase& tables, int id) {
  if (!ZRTBIsFieldMapValid(tables, id)) return kTableBadId;
  RETURN_IF_ERROR(RequireWritable(tables));
  int32_t offset = 0;
  static_cast<void>(RecordFileGetKeyOffset(FileOf(tables), id, &offset));  // a valid map's key is in range
  const TableError unlinked = RecordFileUnlinkKey(FileOf(tables), id);
  if (FreeIdSearches* searches = FreeIdSearches::Instance()) searches->Freed(tables, id);
  RETURN_IF_ERROR(ZRTBSetLastError(tables, unlinked));
  // Without its key the map is gone, whether or not its record can be freed.
  StateOf(tables).field_maps[id - 1] = {};
  --StateOf(tables).header.field_map_count;
  static_cast<void>(NoteChange(tables));  // cannot fail
  return Require(tables, RecordFileFreeRecord(FileOf(tables), offset) == kTableOk, kTableIoFailed);
}

TableError ZRTBDeleteFieldMapAndCopies(TableDatabase& tables, int id) {
  const std::vector<MapConfigRecord> configs = FieldMapConfigs(tables);
  RETURN_IF_ERROR(Require(tables, !configs.empty(), kTableInconsistent));
  std::vector<int> copies;
  for (const MapConfigRecord& config : configs) {
    if (config.config_id == id && config.map_id != id) copies.push_back(config.map_id);
  }
  return DeleteFieldMapWithCopies(tables, id, copies);
}

TableError DeleteFieldMapWithCopies(TableDatabase& tables, int id, std::span<const int> copies) {
  // Checked first because maps stored without a descriptor name the id 0.
  RETURN_IF_ERROR(Require(tables, IsFieldMapUsed(tables, id), kTableIoFailed));
  for (const int copy : copies) {
    if (!IsFieldMapUsed(tables, copy)) continue;  // deleted on its own account already
    RETURN_IF_ERROR(Require(tables, ZRTBDeleteFieldMap(tables, copy) == kTableOk, kTableIoFailed));
  }
  return Require(tables, ZRTBDeleteFieldMap(tables, id) == kTableOk, kTableIoFailed);
}

}  // namespace zrbond
