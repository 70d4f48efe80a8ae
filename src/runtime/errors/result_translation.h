// Turns the error numbers of the storage layers, the translator and the connectors into result codes.
#pragma once

#include <cstdint>

#include "peers/connector_codes.h"
#include "peers/translator_entry_points.h"
#include "platform/error.h"
#include "runtime/files/mutex.h"
#include "runtime/profile/profile_errors.h"
#include "zrbond/base.h"

namespace zrbond {

// The errors of the record file and the table database; their values are in tables/table_errors.h. Declared here so
// that they turn into results in this one place.
enum class [[nodiscard]] TableError : int32_t;

// The failure that carries the low 16 bits of `number`, whatever they are.
[[nodiscard]] constexpr Result FailureFromNumber(int32_t number) {
  constexpr uint32_t kFacility4Failure = 0x80040000;
  constexpr uint32_t kNumberMask = 0xFFFF;
  return MakeResult(kFacility4Failure | (static_cast<uint32_t>(number) & kNumberMask));
}

// The result for an error number of a storage layer (tables, profile store, status store, mutex); 0 is kOk.
[[nodiscard]] constexpr Result ResultFromLegacy(int32_t number) {
  return number == 0 ? kOk : FailureFromNumber(number);
}

// The result for a profile error; kProfileOk is kOk.
[[nodiscard]] constexpr Result ResultFromProfileError(ProfileError error) { return ResultFromLegacy(NumberOf(error)); }

// The profile store names any failure of the profile file's storage kProfileStorageFailed.
constexpr ProfileError ProfileErrorFromStorage(Result result) {
  return Failed(result) ? kProfileStorageFailed : kProfileOk;
}

// The profile store hands up a failure of its folder lock with the same number, as kProfileLockTimedOut or
// kProfileLockFailed.
constexpr ProfileError ProfileErrorFromLock(MutexError error) {
  switch (error) {
    case kMutexOk:
      return kProfileOk;
    case kMutexTimedOut:
      return kProfileLockTimedOut;
    case kMutexFailed:
      break;
  }
  return kProfileLockFailed;
}

// The result for a table error; kTableOk is kOk.
[[nodiscard]] constexpr Result ResultFromTableError(TableError error) {
  return ResultFromLegacy(static_cast<int32_t>(error));
}

// A table operation hands a failure of the system (a renaming, a registry key that does not open) up as its own error
// with the system's number unchanged, for its caller to report; Error::kOk is kTableOk. The numbers can coincide with
// table errors of other meanings, which callers only report.
constexpr TableError TableErrorFromPlatform(platform::Error error) {
  return static_cast<TableError>(static_cast<int32_t>(error));
}

// The tables update hands the connector host module's refusal to give a connector's tables up as its own error, with
// the host's number unchanged; 0 is kTableOk.
constexpr TableError TableErrorFromConnectorHost(int32_t answer) { return static_cast<TableError>(answer); }

// The errors of the status store; their values are in status_store/status_errors.h.
enum class [[nodiscard]] StatusError : int32_t;

// The result for a status store error; kStatusOk is kOk.
[[nodiscard]] constexpr Result ResultFromStatusError(StatusError error) {
  return ResultFromLegacy(static_cast<int32_t>(error));
}

// The result for an answer of the translator; kOk is kOk, and every other answer is a failure.
[[nodiscard]] Result ResultFromEngineCode(TranslatorCode code);

// The table behind ResultFromEngineCode. A code without a row comes back unchanged, so the outcome is not yet a result
// that a host may see.
[[nodiscard]] Result TranslateEngineResult(TranslatorCode code);

// The translator passes the errors of its tables on as its own answers, and so does the bridge where it reads them.
constexpr TranslatorCode TranslatorCodeFromTableError(TableError error) {
  return TranslatorCode{static_cast<int32_t>(error)};
}

// The answers that a connector's request to the host gets back when the host cancelled, could not answer, or refused.
inline constexpr Result kConnectorRequestCancelledResult = FailureFromNumber(kConnectorCancelled);
inline constexpr Result kConnectorRequestUnansweredResult = FailureFromNumber(kConnectorRequestUnanswered);
inline constexpr Result kConnectorRequestRefusedResult = FailureFromNumber(kConnectorRequestRefused);

// The result for a non-zero answer of a connector. A code without a row gives `fallback`, or 0x82BC0000 | code when
// that is 0. kConnectorReportedError gives the result kept in the session block of `context`, which is not read for any
// other code. That answer, 4260 and 4262 can give successes.
[[nodiscard]] Result TranslateConnectorResult(int32_t code, const TranslatorContext* context, Result fallback);

}  // namespace zrbond
