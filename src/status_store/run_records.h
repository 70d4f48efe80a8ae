// What the status store keeps of one run of one section pair.
//
// The stored records have no padding as they stand, so they need no packing and their members may be referred to. Read
// their texts with FixedText, since a stored one may lack its NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "zrbond/base.h"

namespace zrbond {

// Whose layout the history file has. Any other value counts as the second.
inline constexpr uint32_t kHistoryOfMainSystem = 1;
inline constexpr uint32_t kHistoryOfOtherSystem = 2;

struct SystemsInfoRecord {
  int32_t section = 0;  // the section's type and sub-type, not its index
  int32_t subsection = 0;
  char16_t main_system[40] = {};  // class identifiers in braces
  char16_t other_system[40] = {};
  uint8_t writer_bytes[144] = {};  // kept as stored
  char16_t system_name[26] = {};
  uint32_t history_mode = kHistoryOfOtherSystem;

  // All zeros for a text that is no class identifier.
  Guid MainGuid() const;
  Guid OtherGuid() const;
};
static_assert(sizeof(SystemsInfoRecord) == 368);
static_assert(offsetof(SystemsInfoRecord, other_system) == 88 && offsetof(SystemsInfoRecord, system_name) == 312);

struct OutcomeCounts {
  uint32_t writer_counts[3] = {};  // kept as stored
  uint32_t other = 0;              // what ISyncResult::GetCount gives for kSyncRecordsOther
};
static_assert(sizeof(OutcomeCounts) == 16);

// Record numbers in the run's history file or, where it says so, in the one before.
struct OutcomeRecordLists {
  std::vector<uint32_t> added;
  std::vector<uint32_t> changed;
  std::vector<int32_t> changed_from;  // beside `changed`: each one's number in the file before, or below 1 for none
  std::vector<uint32_t> deleted;      // in the file before
  std::vector<uint32_t> other;

  bool operator==(const OutcomeRecordLists&) const = default;
};

// What a run did to one side.
struct SideOutcome {
  OutcomeCounts counts;
  OutcomeRecordLists records;
};

// A conflict may hold this among its fields. Its values start with 'A', 'C' or 'D': that side had added, changed or
// deleted the record. A recurrence stands under kRepeatLabel and kRepeatExceptionsLabel, in Base64.
inline constexpr char16_t kDeltaFieldName[] = u"_Delta";

// For ConflictFieldRecord::side: whose value the earlier version of a changed record shows when the history has none.
inline constexpr uint32_t kConflictSideMain = 0;
inline constexpr uint32_t kConflictSideOther = 1;

// "First" is the main system, "second" the other.
struct ConflictFieldRecord {
  char16_t first_name[256] = {};
  char16_t second_name[256] = {};
  char16_t first_value[2048] = {};
  char16_t second_value[2048] = {};
  uint32_t side = kConflictSideMain;
};
static_assert(sizeof(ConflictFieldRecord) == 9220);

struct StoredConflict {
  uint32_t first_code = 0;
  uint32_t second_code = 0;
  uint32_t record_id = 0;  // in the run's history file
  std::vector<ConflictFieldRecord> fields;
};

using ConflictList = std::vector<StoredConflict>;

struct SectionOutcomeRecord {
  platform::SystemTime time{};
  // The history file in the store's folder, in UTF-8. Save takes it without an extension; Load adds the one that the
  // file has by now.
  std::string history_name;
  SideOutcome main;
  SideOutcome other;
  ConflictList conflicts;
};

struct StoredRun {
  SystemsInfoRecord systems;
  SectionOutcomeRecord outcome;
};

// One attachment of one history record.
struct AttachmentRefEntry {
  uint32_t record_id = 0;
  uint32_t reserved[2] = {};
  uint32_t id_checksum = 0;  // CRC-32 of the Content-ID in UTF-16
  uint32_t description_checksum = 0;
  uint32_t content_checksum = 0;
  char16_t content_name[32] = {};  // the stream that holds the content
};
static_assert(sizeof(AttachmentRefEntry) == 88);

using AttachmentRefList = std::vector<AttachmentRefEntry>;

}  // namespace zrbond
