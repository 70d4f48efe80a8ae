// The outcome of past runs: what was added, changed, deleted and in conflict on each side of each section pair.
//
// Keep the engine session alive while you use a status or a summary. Results, conflicts and records stay usable until
// they are released, even when the status that they came from is gone.
//
// Release all of them before the next run. A result keeps its run's history files open once it has handed out records,
// and so does a status that has handed out such a result or a conflict; the next run cannot replace those files then,
// and fails. A result of a run that kept attachments, and a record with attachments, keep the status store
// "SyncStatus.stg" open as well, so that their contents can be read; the next run cannot store its outcome then.
//
// A null pointer gives SE_E_NULL_POINTER. With a text, `size` comes in as the buffer's capacity in characters and goes
// out as the length that the text needs with its terminator; SE_E_BUFFER_TOO_SMALL when that is more. The buffer is
// required even then.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/dates.h"
#include "zrbond/records.h"

namespace zrbond {

// What a run did to the records of one side.
enum SyncRecordKind : int32_t {
  kSyncRecordsAdded = 1,
  kSyncRecordsDeleted = 2,
  kSyncRecordsChanged = 3,
  kSyncRecordsOther = 4,  // the translator engine decides which these are; they carry no tag
};

// For ISyncStatus::GetSyncResult.
inline constexpr bool kMainSide = false;
inline constexpr bool kOtherSide = true;

// One side of one section pair in one run. Reference-counted.
class ISyncResult {
 public:
  // The number of records of a SyncRecordKind. For kSyncRecordsOther it may differ from the length of the list. Any
  // other kind succeeds and leaves `count` alone.
  [[nodiscard]] virtual Result GetCount(int32_t kind, int32_t* count) = 0;
  virtual void Release() = 0;
  // The records of a SyncRecordKind, else SE_E_INDEX_OUT_OF_RANGE. For kSyncRecordsChanged, `earlier` holds the earlier
  // version of each record at the same position, and a field's state tells whether it changed; for the other kinds
  // `*earlier` is null. `earlier` itself may be null. The caller releases both lists.
  //
  // A record that the history no longer holds has no values. SE_E_FILE_ACCESS when a history file cannot be opened,
  // E_FAIL when it is damaged.
  [[nodiscard]] virtual Result GetRecordList(int32_t kind, IRecordList** records, IRecordList** earlier) = 0;

 protected:
  // The slot of the destructor, which only Release may call.
  virtual void Destroy() = 0;
  ~ISyncResult() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// A field in which the two records of a conflict differed. Reference-counted.
class IConflictField {
 public:
  // The field's name in the main system's record, and in the other system's.
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetDisplayName(Char* buffer, int32_t* size) = 0;
  // Its value there.
  [[nodiscard]] virtual Result GetFirstValue(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetSecondValue(Char* buffer, int32_t* size) = 0;
  virtual void Release() = 0;

 protected:
  // The slot of the destructor, which only Release may call.
  virtual void Destroy() = 0;
  ~IConflictField() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// A conflict of a past run. Reference-counted. The caller releases whatever it takes from it.
class ISyncConflict {
 public:
  // Two numbers of the translator engine: the first tells the conflict's kind, the second how it was resolved. Their
  // values are the translator engine's; see its documentation.
  [[nodiscard]] virtual Result GetFirstCode(uint32_t* code) = 0;
  [[nodiscard]] virtual Result GetSecondCode(uint32_t* code) = 0;
  // Besides the records' own fields there may be "_Delta", which tells what each side had done to the record, and the
  // two parts of a recurrence, "_repBasic" and "_repExcl".
  [[nodiscard]] virtual Result GetFieldCount(int32_t* count) = 0;
  [[nodiscard]] virtual Result GetConflictField(int32_t index, IConflictField** field) = 0;
  virtual void Release() = 0;
  // The record as that connector had it, with the conflicting fields in kFieldStateConflict. SE_E_CONNECTOR_MISMATCH
  // for a connector that is not one of the two.
  [[nodiscard]] virtual Result GetRecord(const Guid* connector, IRecord** record) = 0;
  // The field of the OTHER connector's record that is mapped to the field `name` of `connector`; else SE_E_NOT_FOUND.
  [[nodiscard]] virtual Result GetFieldValue(const Guid* connector, const Char* name, IRecordField** field) = 0;

 protected:
  // The slot of the destructor, which only Release may call.
  virtual void Destroy() = 0;
  ~ISyncConflict() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// One run of each section pair. Reference-counted. The caller releases whatever it takes from it.
//
// `section` is the session's section index, as for ISyncEngine::GetSectionData; SE_E_INDEX_OUT_OF_RANGE when the
// session has no such section. A section without a run gives SE_E_NO_SYNC_STATUS, and so does every operation when no
// section has one.
class ISyncStatus {
 public:
  [[nodiscard]] virtual Result GetSyncTime(int32_t section, IDateTime** time) = 0;
  // How many sections have a run. They need not be the first ones.
  [[nodiscard]] virtual Result GetSectionCount(int32_t* count) = 0;
  // The section's type and sub-type.
  [[nodiscard]] virtual Result GetSectionIds(int32_t section, int32_t* id, int32_t* sub_id) = 0;
  [[nodiscard]] virtual Result GetMainSystemGuid(Guid* connector) = 0;
  // The name and the class identifier of the section's partner.
  [[nodiscard]] virtual Result GetSystemName(int32_t section, Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetSystemGuid(int32_t section, Guid* connector) = 0;
  // `side` is kMainSide or kOtherSide. Each call for the same section and side gives the same object, with a reference
  // for the caller. SE_E_NOT_INITIALIZED when the session has shut down before the first call.
  [[nodiscard]] virtual Result GetSyncResult(int32_t section, ISyncResult** result, bool side) = 0;
  [[nodiscard]] virtual Result GetConflictCount(int32_t section, int32_t* count) = 0;
  // Fails as GetSyncResult and ISyncResult::GetRecordList do.
  [[nodiscard]] virtual Result GetConflict(int32_t section, int32_t index, ISyncConflict** conflict) = 0;
  virtual void Release() = 0;

 protected:
  // The slot of the destructor, which only Release may call.
  virtual void Destroy() = 0;
  ~ISyncStatus() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// The stored runs of one section pair, the latest first.
class ISyncSummary {
 public:
  // At most the count of the pair's summary settings. SE_E_NO_SYNC_STATUS, and 0, when there is none.
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // A status that holds just this section; the caller releases it. Call GetCount first: `index` must be below the count
  // that it last gave, else SE_E_INDEX_OUT_OF_RANGE. SE_E_NO_SYNC_STATUS when the run cannot be read.
  [[nodiscard]] virtual Result GetItem(int32_t index, ISyncStatus** status) = 0;
  // Destroys the summary.
  virtual void Release() = 0;

 protected:
  ~ISyncSummary() = default;
};

}  // namespace zrbond
