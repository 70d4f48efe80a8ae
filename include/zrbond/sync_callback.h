// How a host takes part in a synchronization: confirmations, conflicts, progress and the requests of connectors.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

class IConfirmationData;
class IConflictResolutionData;
class IConnectorRequestInfo;

// Bits of ISyncCallback::GetFlags: the kinds of call that a callback takes.
inline constexpr uint32_t kCallbackConfirmations = 0x1;
inline constexpr uint32_t kCallbackConflicts = 0x2;
inline constexpr uint32_t kCallbackProgress = 0x4;
inline constexpr uint32_t kCallbackConnectorMessages = 0x8;
inline constexpr uint32_t kCallbackConnectorRequests = 0x10;
inline constexpr uint32_t kCallbackTablesProgress = 0x20;

// The stages of ISyncCallback::OnTablesProgress, its first value; the other two are 0.
inline constexpr uint32_t kTablesProgressFindingConnectors = 1000;  // once, before the installed connectors are listed
inline constexpr uint32_t kTablesProgressReadingConnector = 1001;   // before each connector that was not read before

// Implemented by the host, which keeps the object alive for as long as it is registered. Every call comes on the thread
// that called the engine. An object passed in belongs to the engine and is valid only during the call.
//
// Like every interface of these headers, its operations use the compiler's own convention for member functions
// (thiscall on 32-bit Windows), not __stdcall: the host builds it with the same headers as the library's interfaces.
class ISyncCallback {
 public:
  // The kCallback... bits. Asked before every call; a callback that fails here takes nothing.
  [[nodiscard]] virtual Result GetFlags(uint32_t* flags) = 0;

  // Asks the host to accept or refuse the changes that a run is about to make. SE_E_CANCELLED cancels the run.
  [[nodiscard]] virtual Result OnConfirm(IConfirmationData* confirmation) = 0;

  // Asks the host to resolve a record that was changed on both sides. SE_E_CANCELLED cancels the run.
  [[nodiscard]] virtual Result OnConflict(IConflictResolutionData* conflict) = 0;

  // `done` of `total` records of the run have been handled. `section` is the translator engine's number for the
  // section of the run, not necessarily the index that Synchronize takes. SE_E_CANCELLED cancels the run.
  [[nodiscard]] virtual Result OnProgress(uint32_t section, uint32_t done, uint32_t total) = 0;

  // A message from a connector, which decides what the four values mean. SE_E_CANCELLED cancels the connector's
  // operation; E_NOTIMPL passes the message on to the next callback.
  [[nodiscard]] virtual Result OnConnectorMessage(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth) = 0;

  // A question from a connector, answered with IConnectorRequestInfo::SetOutputData. Only the callback that was
  // registered last is ever asked.
  [[nodiscard]] virtual Result OnConnectorRequest(IConnectorRequestInfo* request) = 0;

  // Progress of ISyncEngine::UpdateTables: `stage` is a kTablesProgress value. The result is ignored.
  [[nodiscard]] virtual Result OnTablesProgress(uint32_t stage, uint32_t first, uint32_t second) = 0;

 protected:
  ~ISyncCallback() = default;
};

}  // namespace zrbond
