// What a host's callback receives before changes are applied, and how it accepts or refuses each of them.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/records.h"

namespace zrbond {

// What is about to happen to a record. Each record carries its kind as its tag. ISyncResult numbers its kinds
// differently.
enum ConfirmationKind : int32_t {
  kConfirmAdded = kRecordTagAdded,
  kConfirmChanged = kRecordTagChanged,  // comes with a paired record
  kConfirmDeleted = kRecordTagDeleted,
};

enum Confirmation : uint32_t {
  kConfirmationRefused = 0,
  kConfirmationAccepted = 1,  // stands until the host sets another
};

// A record that waits for the host's answer. Unlike IRecord it has no AddRef.
class IConfirmationRecord : public IRecordBase {
 public:
  // A Confirmation. The value is handed on to the translator engine as it is.
  [[nodiscard]] virtual Result GetConfirmation(uint32_t* confirmation) = 0;
  [[nodiscard]] virtual Result SetConfirmation(uint32_t confirmation) = 0;

 protected:
  ~IConfirmationRecord() = default;
};

// The pending changes of a section pair, by connector and ConfirmationKind. The session owns the object, and it is good
// only during the callback. A null pointer gives SE_E_NULL_POINTER, a connector that has no part in it SE_E_NOT_FOUND,
// and a number that is no kind SE_E_INVALID_KIND.
class IConfirmationData {
 public:
  [[nodiscard]] virtual Result GetRecordCount(const Guid* connector, int32_t kind, int32_t* count) = 0;
  // A record and, for kConfirmChanged, its other version; the other kinds set `*paired` to null. `paired` itself may be
  // null. The caller releases both records. SE_E_INDEX_OUT_OF_RANGE for a bad index.
  [[nodiscard]] virtual Result GetRecord(const Guid* connector, int32_t index, int32_t kind, IRecord** paired,
                                         IConfirmationRecord** record) = 0;
  // The index of the section pair that is being synchronized; -1 before the first run.
  [[nodiscard]] virtual Result GetAnswer(int32_t* section) = 0;

 protected:
  ~IConfirmationData() = default;
};

}  // namespace zrbond
