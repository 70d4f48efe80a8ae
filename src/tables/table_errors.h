// The error numbers of the record file and of the table database, as a type of their own so that they can be neither
// dropped nor mistaken for a result code or another family's number. Hosts see them inside result codes (see
// ResultFromTableError), so the values are fixed; where one number has two meanings it has two names.
#pragma once

#include <cstdint>

#include "platform/return_if.h"
#include "runtime/errors/result_translation.h"

namespace zrbond {

// [[nodiscard]] comes from its declaration in runtime/errors/result_translation.h, included above: GCC ignores an
// attribute on the definition of a type already declared.
enum class TableError : int32_t {
  kTableOk = 0,

  // The record file. These also pass through the table database.
  kRecordFileFailed = 1,  // too many keys, or the file could not be closed
  kRecordBadOffset = 2,
  kRecordKeyInUse = 3,
  kTableBadHeader = 4,
  kTableIoFailed = 6,
  kTableNotCreated = 8,
  kTableNotOpened = 9,
  kRecordKeyFree = 10,
  kRecordFileInUse = 11,    // from an open: someone else holds the file
  kRecordStillLinked = 11,  // from freeing a record: a key still points at it
  kTableOutOfMemory = 12,
  kTableBadId = 13,  // a key, id or index out of range, or not used (or free) as it has to be
  kRecordFileReadOnly = 16,
  kRecordFileBadMode = 17,

  // The table database.
  kTableNotFound = 1,    // from a search
  kTableIdConflict = 1,  // from renumbering: the old id is not used, or the new one is not free
  kTableNoMapRecord = 10,
  kTableReadOnly = 17,
  kTableInconsistent = 50,  // stored sizes disagree, or there is nothing to work on
  kTableBadFieldMap = 51,   // a map without a record or without its field list
  kTableNoFieldMap = 52,    // no map could be found or made
  kTableBadText = 56,
  // A write failed for want of room. The status store's data files report a full disk with the same number, so that a
  // host hears of it as SE_E_DATA_DISK_FULL from either.
  kTableDiskFull = 4188,

  // Operations on a tables file by its path.
  kTablesFileNotOpened = 15009,
  kTablesNoMainSystem = 15010,
  kTablesUnknownConnector = 15315,
};
using enum TableError;

constexpr bool IsFailure(TableError error) { return error != kTableOk; }

}  // namespace zrbond
