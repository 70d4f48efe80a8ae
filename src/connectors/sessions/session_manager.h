// All the connector sessions of one engine session.
//
//   RETURN_IF_FAILED(sessions.BeginSession(&connector, kRoleFields));
//   ... GetUtilityHolder and an accessor, or GetSession and CallConnector ...
//   sessions.EndSession(&connector, kRoleFields);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "connectors/configuration/configuration_session.h"
#include "connectors/sessions/connector_call.h"
#include "connectors/sessions/connector_session_manager.h"
#include "connectors/sessions/session_utility_holder.h"
#include "peers/connector_session.h"
#include "runtime/errors/guard.h"

namespace zrbond {

// The class identifier by which a system's connector is named; all zeros when its IConnectorCLSID does not parse.
Guid ConnectorClassOf(const SystemRecord& system);

// kRoleConfiguration stands for the configuration session and needs no connector; for every other kind a null
// connector gives E_FAIL. Sessions belong to the configuration on which they were begun, and are not found while
// another one is open.
class CSessionManager {
 public:
  // Connectors reach the host through `request_callback`.
  CSessionManager(CConfigurationMgr& configuration, TranslatorRequestFn request_callback)
      : configuration_(configuration), request_callback_(request_callback), configuration_session_(configuration) {}

  CConfigurationSession& GetConfigurationSession() { return configuration_session_; }

  // Opens the session, or counts one more use of it. Fails with SE_E_NOT_INITIALIZED; SE_E_CODE_15069 without tables;
  // SE_E_CONNECTOR_MISMATCH for a connector that they do not hold; SE_E_CONNECTOR_NOT_READY without the module or its
  // entry point; the error that the connector reports, or else SE_E_NO_CONNECTOR_SESSION when it refuses.
  [[nodiscard]] Result BeginSession(const Guid* connector, ConnectorKind kind);

  // These two give E_FAIL when the configuration is not initialized, and SE_E_NO_CONNECTOR_SESSION when the session is
  // not open.
  [[nodiscard]] Result EndSession(const Guid* connector, ConnectorKind kind);
  [[nodiscard]] Result GetSession(const Guid* connector, ConnectorKind kind, ConnectorLink* link) const;

  // The holder lives as long as this manager. SE_E_NO_CONNECTOR_SESSION before the connector's first BeginSession.
  [[nodiscard]] Result GetUtilityHolder(const Guid* connector, CSessionUtilityHolder** holder) const;

 private:
  using ConnectorKey = std::pair<std::string, std::string>;  // the configuration's identity and the class text

  ConnectorKey KeyOf(const Guid& connector) const;
  [[nodiscard]] Result FindConnector(const Guid* connector, CConnectorSessionManager** found) const;
  [[nodiscard]] Result AddConnector(const Guid& connector, CConnectorSessionManager** added);

  CConfigurationMgr& configuration_;
  TranslatorRequestFn request_callback_;
  CConfigurationSession configuration_session_;
  std::map<ConnectorKey, std::unique_ptr<CConnectorSessionManager>> connectors_;
};

// Runs `work` within one use of a session. The result is the first failure, else that of ending the session.
template <typename Work>
[[nodiscard]] Result WithConnectorSession(CSessionManager& sessions, const Guid& connector, ConnectorKind kind,
                                          Work&& work) {
  RETURN_IF_FAILED(sessions.BeginSession(&connector, kind));
  const Result result = Guarded(std::forward<Work>(work));
  const Result ended = sessions.EndSession(&connector, kind);
  return Failed(result) ? result : ended;
}

}  // namespace zrbond
