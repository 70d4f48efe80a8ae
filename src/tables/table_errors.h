// The error numbers of the record file and of the table database. 0 is success. Hosts see them inside result codes, so
// the values are fixed; where one number has two meanings it has two names.
#pragma once

#include <cstdint>

namespace zrbond {

constexpr int32_t kTableOk = 0;

// The record file. These also pass through the table database.
constexpr int32_t kRecordFileFailed = 1;  // too many keys, or the file could not be closed
constexpr int32_t kRecordBadOffset = 2;
constexpr int32_t kRecordKeyInUse = 3;
constexpr int32_t kTableBadHeader = 4;
constexpr int32_t kTableIoFailed = 6;
constexpr int32_t kTableNotCreated = 8;
constexpr int32_t kTableNotOpened = 9;
constexpr int32_t kRecordKeyFree = 10;
constexpr int32_t kRecordFileInUse = 11;    // from an open: someone else holds the file
constexpr int32_t kRecordStillLinked = 11;  // from freeing a record: a key still points at it
constexpr int32_t kTableOutOfMemory = 12;
constexpr int32_t kTableBadId = 13;  // a key, id or index out of range, or not used (or free) as it has to be
constexpr int32_t kRecordFileReadOnly = 16;
constexpr int32_t kRecordFileBadMode = 17;

// The table database.
constexpr int32_t kTableNotFound = 1;    // from a search
constexpr int32_t kTableIdConflict = 1;  // from renumbering: the old id is not used, or the new one is not free
constexpr int32_t kTableNoMapRecord = 10;
constexpr int32_t kTableReadOnly = 17;
constexpr int32_t kTableInconsistent = 50;  // stored sizes disagree, or there is nothing to work on
constexpr int32_t kTableBadFieldMap = 51;   // a map without a record or without its field list
constexpr int32_t kTableNoFieldMap = 52;    // no map could be found or made
constexpr int32_t kTableBadText = 56;
// A write failed for want of room. The status store's data files report a full disk with the same number, so that a
// host hears of it as SE_E_DATA_DISK_FULL from either.
constexpr int32_t kTableDiskFull = 4188;

// Operations on a tables file by its path.
constexpr int32_t kTablesFileNotOpened = 15009;
constexpr int32_t kTablesNoMainSystem = 15010;
constexpr int32_t kTablesUnknownConnector = 15315;

}  // namespace zrbond
