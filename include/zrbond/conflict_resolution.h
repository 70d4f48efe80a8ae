// What a host's callback receives when both connectors changed one record, and how it answers.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/records.h"

namespace zrbond {

// The translator engine has the last word on what kinds and resolutions mean; this library stores and checks them.
enum ConflictKind : uint32_t {
  kConflictBothChanged = 0,
  kConflictChangedAndDeleted = 1,  // is settled for the record as a whole
  kConflictBothAdded = 2,          // has no base record
};

enum ConflictResolution : uint32_t {
  kResolutionIgnore = 0,    // stands until the host sets another
  kResolutionByField = 1,   // each conflicting field comes from its source; not for kConflictChangedAndDeleted
  kResolutionByRecord = 2,  // only for kConflictChangedAndDeleted
  kResolutionKeepBoth = 3,
  kResolutionNewest = 4,  // offered with kResolutionByField, when the records' times of last modification differ
};

// No conflict allows more resolutions than this.
inline constexpr int32_t kMaxConflictResolutions = 4;

// One conflict between the two connectors of a section pair. The session owns the object and uses it for the next
// conflict too, so it is good only during the callback. Records and fields taken from it are the caller's to release,
// and may be kept. The conflicting fields are those in kFieldStateConflict. A null pointer gives SE_E_NULL_POINTER.
class IConflictResolutionData {
 public:
  // A ConflictKind.
  [[nodiscard]] virtual Result GetConflictKind(uint32_t* kind) = 0;
  // The index of the section pair that is being synchronized.
  [[nodiscard]] virtual Result GetUserChoice(uint32_t* section) = 0;
  // The record as that connector has it. SE_E_NULL_POINTER for a connector that is not one of the two.
  [[nodiscard]] virtual Result GetRecord(const Guid* connector, IRecord** record) = 0;
  // The record as it was before both changed it. SE_E_NULL_POINTER for a kind that has none.
  [[nodiscard]] virtual Result GetBaseRecord(IRecord** record) = 0;
  // The field of the OTHER connector's record that is mapped to the field `name` of `connector`; else SE_E_NOT_FOUND.
  [[nodiscard]] virtual Result GetField(const Guid* connector, const Char* name, IRecordField** field) = 0;
  // The resolutions that SetResolution takes. `count` comes in as the room in `codes` and goes out as their number;
  // SE_E_BUFFER_TOO_SMALL when that is more.
  [[nodiscard]] virtual Result GetAllowedResolutions(uint32_t* codes, int32_t* count) = 0;
  // Lets a conflicting field take its value from `connector`; `name` is that connector's name for it. SE_E_NOT_FOUND
  // for another field or connector, and always for kConflictChangedAndDeleted.
  [[nodiscard]] virtual Result SetFieldSource(const Char* name, const Guid* connector) = 0;
  // Records the decision; SE_E_INDEX_OUT_OF_RANGE for a resolution that is not allowed. With kResolutionByField, a
  // `connector` becomes the source of every conflicting field (SE_E_NOT_FOUND when it is not one of the two) and null
  // keeps the sources. `value` is handed on to the translator engine.
  [[nodiscard]] virtual Result SetResolution(uint32_t code, const Guid* connector, uint32_t value) = 0;
  // SE_E_RESOLUTION_INVALID when, with the present sources, the merged record would end before it starts.
  [[nodiscard]] virtual Result ValidateResolution() = 0;

 protected:
  ~IConflictResolutionData() = default;
};

}  // namespace zrbond
