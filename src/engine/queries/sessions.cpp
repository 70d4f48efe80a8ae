// The connector sessions that a host opens.
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "platform/return_if.h"

namespace zrbond {
namespace {

[[nodiscard]] Result CheckRole(const Guid* connector, int32_t role) {
  if (role < kRoleGeneral || role > kRoleConfiguration) return SE_E_NULL_POINTER;
  return connector || role == kRoleConfiguration ? kOk : SE_E_NULL_POINTER;
}

}  // namespace

Result CSyncEngineImpl::BeginConnectorSession(const Guid* connector, int32_t role) {
  return WhenInitialized([&] {
    RETURN_IF_FAILED(CheckRole(connector, role));
    if (role != kRoleMainSystem) return m_SessionManager.BeginSession(connector, role);

    if (!main_system() || ConnectorClassOf(main_system()->head) != *connector) {
      RETURN_IF_FAILED(SetMainSystem(connector));
    }
    const Result folders = m_SessionManager.BeginSession(connector, kRoleFolders);  // a connector may have none
    const Result result = m_SessionManager.BeginSession(connector, role);
    if (Failed(result) && Succeeded(folders)) {
      IgnoreFailure(m_SessionManager.EndSession(connector, kRoleFolders), "the opening already failed");
    }
    return result;
  });
}

Result CSyncEngineImpl::IsConnectorSessionOpen(const Guid* connector, int32_t role) {
  return WhenInitialized([&] {
    if (role == kRoleConfiguration) {
      return m_SessionManager.GetConfigurationSession().IsActive() ? kOk : SE_E_NO_CONNECTOR_SESSION;
    }
    if (!connector) return SE_E_NULL_POINTER;
    ConnectorLink link;
    // Whatever the role: hosts rely on it.
    IgnoreFailure(m_SessionManager.GetSession(connector, kRoleOptions, &link), "an empty link answers for it");
    return link.module && link.session ? kOk : SE_E_NO_CONNECTOR_SESSION;
  });
}

Result CSyncEngineImpl::EndConnectorSession(const Guid* connector, int32_t role) {
  return WhenInitialized([&] {
    RETURN_IF_FAILED(CheckRole(connector, role));
    if (role == kRoleMainSystem) RETURN_IF_FAILED(m_SessionManager.EndSession(connector, kRoleFolders));
    return m_SessionManager.EndSession(connector, role);
  });
}

Result CSyncEngineImpl::BackupConfiguration() {
  return WhenInitialized(
      [&] { return main_system() ? m_SessionManager.GetConfigurationSession().Backup() : SE_E_NOT_INITIALIZED; });
}

Result CSyncEngineImpl::FindSectionSession(const Guid* connector, int32_t type, int32_t subtype, ConnectorLink* link) {
  CConnectorRecordHolder holder;
  RETURN_IF_FAILED(LoadConnector(m_ConfigurationMgr, connector, &holder));
  int32_t index = 0;
  RETURN_IF_FAILED(FindUsableSection(*holder.system(), type, subtype, &index));
  return m_SessionManager.GetSession(connector, kRoleOptions, link);
}

ConnectorCaller CSyncEngineImpl::CallerFor(const Guid& connector, const ConnectorLink& link) {
  return {.callback = ConnectorMessageCallback, .engine = this, .connector = connector, .session = link.session};
}

}  // namespace zrbond
