// An open tables file: the systems, field lists, field maps and character maps of one configuration.
//
// This header opens and closes it; table_operations.h works on its records and table_walks.h goes through them. The
// four index tables stay in memory and reach the file only when it is closed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/abi.h"
#include "platform/bytes.h"
#include "tables/record_file.h"
#include "tables/shared_vector.h"
#include "tables/table_errors.h"

namespace zrbond {

// How a handle opens its tables. Read and read-write are the record file's own modes, by the same numbers.
enum class TableOpenMode : int32_t {
  kRead = static_cast<int32_t>(RecordFileMode::kRead),
  kReadWrite = static_cast<int32_t>(RecordFileMode::kReadWrite),
  kWriteIfAllowed = 2,  // read-write, unless the file is marked read-only
};
constexpr TableOpenMode kTablesRead = TableOpenMode::kRead;
constexpr TableOpenMode kTablesReadWrite = TableOpenMode::kReadWrite;
constexpr TableOpenMode kTablesWriteIfAllowed = TableOpenMode::kWriteIfAllowed;

constexpr uint16_t kTableMagic = 0xB0BD;
constexpr uint16_t kTableVersionAnsi = 4;  // text in the thread locale's code page
constexpr uint16_t kTableVersionUtf8 = 5;
constexpr int32_t kTableHeaderKey = 0;  // every other key is the id of a field map

// When the tables hold this system, default maps are composed through it.
constexpr int kHubSystemId = 1;

ZRBOND_BEGIN_STORED
struct TableHeader {
  uint16_t magic;
  uint16_t version;
  int16_t last_base_map;  // searches for base maps stop here
  int16_t system_count;
  int16_t system_capacity;
  int16_t field_list_count;
  int16_t field_list_capacity;
  int16_t field_map_count;
  int16_t field_map_capacity;
  uint16_t reserved1;
  int32_t system_table_offset;
  int32_t field_list_table_offset;
  int32_t field_map_table_offset;
  int32_t char_map_table_offset;
  int16_t char_map_count;
  int16_t char_map_capacity;
  int16_t MAINSYSTEM;
  int16_t MAINCLASS;
  uint32_t PRODUCTID;
  int16_t BUNDLEDFLAG;
  uint8_t reserved2[78];
};

struct FieldListSlot {
  uint16_t system_id;
  uint16_t section_type;
  int16_t field_count;
  uint16_t checksum;
  int32_t offset;  // 0 for a free slot
  uint8_t mark;
  uint8_t reserved[3];
};

// A MapConfigRecord as it is stored. Whether the slot is used is told by the map's key, not by the slot.
struct FieldMapSlot {
  uint16_t config_id;
  uint16_t second_id;
  uint16_t source_system;
  uint16_t target_system;
  uint16_t source_list_number;
  uint16_t target_list_number;
  uint16_t flags;
  uint8_t section_type;
  uint8_t reserved;
};
ZRBOND_END_STORED
static_assert(sizeof(TableHeader) == 128 && sizeof(FieldListSlot) == 16 && sizeof(FieldMapSlot) == 16);

class TableDatabaseAccess;
struct TableDatabaseLayout;

// The handle. The translator engine keeps one in a global block and shares it with this library, so all zero is closed
// and a closed handle owns nothing. One that is destroyed or opened anew while it is open is closed first, but only
// ZRTBClose tells whether that worked. The ZRTB* functions work on it; table_database_access.h opens it to them.
class TableDatabase {
 public:
  TableDatabase() = default;
  TableDatabase(const TableDatabase&) = delete;
  TableDatabase& operator=(const TableDatabase&) = delete;
  ~TableDatabase();

  bool is_open() const { return file_.is_open(); }
  bool is_writable() const { return open_.writable; }
  // Whether the tables lacked the hub system when they were opened, so that default maps are not composed through it.
  bool lacks_hub() const { return open_.no_hub; }
  // The header as it will be written; all zero while closed.
  const TableHeader& header() const { return open_.header; }
  const RecordFile& file() const { return file_; }
  // The index tables as they will be written; empty while closed.
  const SharedVector<int32_t>& system_offsets() const { return open_.system_offsets; }  // by id - 1; 0 for a free id
  const SharedVector<FieldListSlot>& field_lists() const { return open_.field_lists; }
  const SharedVector<FieldMapSlot>& field_maps() const { return open_.field_maps; }         // by id - 1
  const SharedVector<int32_t>& char_map_offsets() const { return open_.char_map_offsets; }  // by id - 1; 0 for free

 private:
  friend class TableDatabaseAccess;
  friend struct TableDatabaseLayout;
  friend TableError ZRTBGetLastError(const TableDatabase& tables);
  friend TableError ZRTBSetLastError(TableDatabase& tables, TableError error);

  // What an open handle holds in memory beside its record file. Closing closes the file and then clears this whole, so
  // no part outlives the file it was read from.
  struct OpenState {
    bool dirty = false;
    bool no_hub = false;  // as it was when the file was opened
    bool writable = false;
    SharedVector<int32_t> system_offsets;
    SharedVector<FieldListSlot> field_lists;
    SharedVector<FieldMapSlot> field_maps;
    TableHeader header{};
    SharedVector<int32_t> char_map_offsets;
  };

  TableError last_error_ = kTableOk;  // kept across a close, which reports through it
  OpenState open_;
  RecordFile file_;
};

// Both modules that share the handle build it from this header with the same compiler and standard library, and
// each holds only what the other can follow and free (the shared heap, the system's file handle), so the block needs no
// layout of its own. The figures catch a change to the handle, which must reach both modules at once; they follow from
// the members, with a vector as three pointers and an optional as its value and a flag, and on 32-bit Windows, the
// product, every offset is held as well. Global memory is aligned for any member. shared_tables.h refuses a block too
// small for the handle.
static_assert(sizeof(TableDatabase) == (sizeof(void*) == 4 ? 284 : 392));
static_assert(alignof(TableDatabase) <= 8);
struct TableDatabaseLayout {
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, last_error_, 0);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.dirty, 4);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.no_hub, 5);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.writable, 6);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.system_offsets, 8);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.field_lists, 20);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.field_maps, 32);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.header, 44);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, open_.char_map_offsets, 172);
  ZRBOND_ASSERT_SHARED_OFFSET(TableDatabase, file_, 184);  // laid out in record_file.h
};

// Paths are UTF-8. Creating replaces an existing file, and leaves the new one closed.
TableError ZRTBCreate(const std::string& path);
// After a failure of either, the handle is closed. A close that fails leaves the file as it was before the opening.
TableError ZRTBOpen(TableDatabase& tables, const std::string& path, TableOpenMode mode);
TableError ZRTBClose(TableDatabase& tables);
// Closes the handle and keeps none of its changes.
void ZRTBAbandon(TableDatabase& tables);
// Puts the changes so far on the disk, as a close would, and keeps the handle open. After a failure it is closed.
TableError ZRTBCommit(TableDatabase& tables);

inline bool ZRTBIsOpen(const TableDatabase& tables) { return tables.is_open(); }

inline TableError ZRTBGetLastError(const TableDatabase& tables) { return tables.last_error_; }
// Returns `error`.
inline TableError ZRTBSetLastError(TableDatabase& tables, TableError error) {
  tables.last_error_ = error;
  return error;
}

inline int16_t ZRTBGetMainSystem(const TableDatabase& tables) { return tables.header().MAINSYSTEM; }
inline int16_t ZRTBGetMainClass(const TableDatabase& tables) { return tables.header().MAINCLASS; }
inline uint32_t ZRTBGetProductId(const TableDatabase& tables) { return tables.header().PRODUCTID; }
inline int16_t ZRTBGetBundledFlag(const TableDatabase& tables) { return tables.header().BUNDLEDFLAG; }

// These succeed on a read-only handle too; it is then the close that fails.
TableError ZRTBSetMainSystem(TableDatabase& tables, int system_id);
TableError ZRTBSetMainClass(TableDatabase& tables, int system_class);
TableError ZRTBSetProductId(TableDatabase& tables, uint32_t product_id);
TableError ZRTBSetBundledFlag(TableDatabase& tables, int flag);

// What the header says. Do not let these drive a loop: see table_walks.h.
inline int ZRTBGetSystemCount(const TableDatabase& tables) { return tables.header().system_count; }
inline int ZRTBGetFieldListCount(const TableDatabase& tables) { return tables.header().field_list_count; }
inline int ZRTBGetFieldMapCount(const TableDatabase& tables) { return tables.header().field_map_count; }
inline int ZRTBGetCharMapCount(const TableDatabase& tables) { return tables.header().char_map_count; }

// The checksum that a FieldListSlot keeps of the stored bytes of its list.
uint16_t ZRTBChecksum(ByteSpan bytes);

}  // namespace zrbond
