#include "connectors/sessions/session_manager.h"

#include "connectors/configuration/configuration_manager.h"
#include "platform/guid.h"

namespace zrbond {

Guid ConnectorClassOf(const SystemRecord& system) {
  return platform::ParseGuid(FixedText(system.IConnectorCLSID)).value_or(Guid{});
}

Result CSessionManager::BeginSession(const Guid* connector, ConnectorKind kind) {
  if (!configuration_.IsInitialized()) return SE_E_NOT_INITIALIZED;
  if (kind == kRoleConfiguration) return configuration_session_.Begin();
  if (!connector) return E_FAIL;
  CConnectorSessionManager* manager = nullptr;
  if (Failed(FindConnector(connector, &manager))) RETURN_IF_FAILED(AddConnector(*connector, &manager));
  return manager->BeginSession(kind);
}

Result CSessionManager::EndSession(const Guid* connector, ConnectorKind kind) {
  if (!configuration_.IsInitialized()) return E_FAIL;
  if (kind == kRoleConfiguration) return configuration_session_.End();
  CConnectorSessionManager* manager = nullptr;
  RETURN_IF_FAILED(FindConnector(connector, &manager));
  return manager->EndSession(kind);
}

Result CSessionManager::GetSession(const Guid* connector, ConnectorKind kind, ConnectorLink* link) const {
  if (!configuration_.IsInitialized()) return E_FAIL;
  CConnectorSessionManager* manager = nullptr;
  RETURN_IF_FAILED(FindConnector(connector, &manager));
  return manager->GetSession(kind, link);
}

Result CSessionManager::GetUtilityHolder(const Guid* connector, CSessionUtilityHolder** holder) const {
  if (!configuration_.IsInitialized()) return SE_E_NO_CONNECTOR_SESSION;
  CConnectorSessionManager* manager = nullptr;
  RETURN_IF_FAILED(FindConnector(connector, &manager));
  if (!holder) return SE_E_NULL_POINTER;
  *holder = &manager->GetUtilityHolder();
  return kOk;
}

CSessionManager::ConnectorKey CSessionManager::KeyOf(const Guid& connector) const {
  return {configuration_.GetIdentity(), platform::GuidToText(connector)};
}

Result CSessionManager::FindConnector(const Guid* connector, CConnectorSessionManager** found) const {
  if (!connector) return E_FAIL;
  const auto entry = connectors_.find(KeyOf(*connector));
  if (entry == connectors_.end()) return SE_E_NO_CONNECTOR_SESSION;
  *found = entry->second.get();
  return kOk;
}

Result CSessionManager::AddConnector(const Guid& connector, CConnectorSessionManager** added) {
  auto manager =
      std::make_unique<CConnectorSessionManager>(platform::GuidToText(connector), configuration_, request_callback_);
  RETURN_IF_FAILED(manager->Open());
  *added = manager.get();
  connectors_.emplace(KeyOf(connector), std::move(manager));
  return kOk;
}

}  // namespace zrbond
