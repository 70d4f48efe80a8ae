// The translator engine's side of the conflict and confirmation data: it fills them, hands them to the host's
// callbacks and reads the answers back. The session owns both objects.
//
// Records and fields go out with a reference for the caller. A null pointer gives SE_E_NULL_POINTER, and a negative
// count is taken as 0. A field list is a FieldListRecord with its entries; it serves to restore the names that a legacy
// definition has no room for, so set it before the definitions. Like the public interfaces that they extend, they use
// the compiler's own convention for member functions (thiscall on 32-bit Windows).
#pragma once

#include <cstdint>

#include "peers/record_interfaces.h"
#include "zrbond/confirmation.h"
#include "zrbond/conflict_resolution.h"

namespace zrbond {

// Describe the two connectors, A and B, once. Then for each conflict: Prepare, fill the records, ChooseField for each
// conflicting field, ask the host, read the resolution and the choices. (The name's spelling is the one peers know.)
class IPrivConfilctResolutionData : public IConflictResolutionData {
 public:
  // Drops the records and the choices. The description of the connectors stays.
  [[nodiscard]] virtual Result Reset() = 0;
  [[nodiscard]] virtual Result SetConnectorGuids(const Guid* connector_a, const Guid* connector_b) = 0;
  // Copies the field list of connector A, or with `is_a` 0 that of B.
  [[nodiscard]] virtual Result SetSideData(uint32_t is_a, const void* field_list, uint32_t size) = 0;
  // Copies the definitions of connector A or, for any other identifier, of B. A definition's mapped index refers to
  // those of the other connector.
  [[nodiscard]] virtual Result SetFieldDescriptors(const Guid* connector, const LegacyFieldDefinition* definitions,
                                                   int32_t count) = 0;
  // Starts a conflict of a ConflictKind, with records that have no values yet.
  [[nodiscard]] virtual Result Prepare(int32_t kind) = 0;
  // Marks connector A's field of that name (or, with a null name, that label) and its mapped field as conflicting, and
  // adds a choice whose source is B. The labels "_repBasic" and "_repExcl" stand for the recurrence. For an unmapped
  // group it chooses each item instead. SE_E_OUT_OF_MEMORY whenever the call adds no choice for the field itself.
  [[nodiscard]] virtual Result ChooseField(const char* label, const char* name) = 0;
  [[nodiscard]] virtual Result GetChoiceCount(int32_t* count) = 0;
  // The label, which is good until Reset; the field that carries the chosen value, which may be null; and 1 when the
  // source is connector A, else 0.
  [[nodiscard]] virtual Result GetChoice(int32_t index, const char** label, IPrivRecordField** field,
                                         uint32_t* from_a) = 0;
  // The base record, connector A's record and connector B's record. Each is null while it does not exist.
  [[nodiscard]] virtual Result GetBaseRecordRaw(IPrivRecord** record) = 0;
  [[nodiscard]] virtual Result GetSecondRecord(IPrivRecord** record) = 0;
  [[nodiscard]] virtual Result GetFirstRecord(IPrivRecord** record) = 0;
  // For the engine: the index of the section pair.
  [[nodiscard]] virtual Result SetUserChoice(uint32_t section) = 0;
  // `value` may be null.
  [[nodiscard]] virtual Result GetResolution(uint32_t* code, uint32_t* value) = 0;
  // 1 when that connector is the source of no choice, else 0.
  virtual int32_t NoChoiceFromSideA() = 0;
  virtual int32_t NoChoiceFromSideB() = 0;

 protected:
  ~IPrivConfilctResolutionData() = default;
};

// For each pass: Clear; for each connector the field table, the definitions and AddRecords for each kind; fill the
// records, ask the host, read each record's confirmation.
class IPrivConfirmationData : public IConfirmationData {
 public:
  // Forgets every connector. The answer stays.
  [[nodiscard]] virtual Result Clear() = 0;
  // Replaces the connector's records of a ConfirmationKind by `count` records without values. Another kind adds none,
  // and succeeds.
  [[nodiscard]] virtual Result AddRecords(const Guid* connector, int32_t kind, int32_t count) = 0;
  [[nodiscard]] virtual Result SetFieldTable(const Guid* connector, const void* field_list, uint32_t size) = 0;
  [[nodiscard]] virtual Result SetFieldDefinitions(const Guid* connector, const LegacyFieldDefinition* definitions,
                                                   int32_t count) = 0;
  // Always E_NOTIMPL.
  [[nodiscard]] virtual Result Unsupported(uint32_t ignored) = 0;
  // GetRecord, for filling the records.
  [[nodiscard]] virtual Result GetConfirmationRecord(const Guid* connector, int32_t index, int32_t kind,
                                                     IPrivRecord** paired, IPrivRecord** record) = 0;
  // For the engine: the index of the section pair.
  [[nodiscard]] virtual Result SetAnswer(int32_t section) = 0;

 protected:
  ~IPrivConfirmationData() = default;
};

}  // namespace zrbond
