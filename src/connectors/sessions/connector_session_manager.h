// The sessions of one connector.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "connectors/sessions/connector_call.h"
#include "connectors/sessions/session_utility_holder.h"
#include "peers/connector_session.h"
#include "platform/bytes.h"
#include "platform/module.h"

namespace zrbond {

// Keeps at most one session of each kind, with a count of its uses. The connector host module is loaded for the first
// and stays until this object goes. Sessions that are still open then are dropped without telling the module.
class CConnectorSessionManager {
 public:
  CConnectorSessionManager(std::string class_text, CConfigurationMgr& configuration,
                           TranslatorRequestFn request_callback)
      : class_text_(std::move(class_text)), configuration_(configuration), request_callback_(request_callback) {}

  // Reads the connector's system from the tables. Nothing else may be called unless it succeeds.
  [[nodiscard]] Result Open();

  [[nodiscard]] Result BeginSession(ConnectorKind kind);
  [[nodiscard]] Result EndSession(ConnectorKind kind);
  [[nodiscard]] Result GetSession(ConnectorKind kind, ConnectorLink* link) const;
  CSessionUtilityHolder& GetUtilityHolder() { return *utility_holder_; }

 private:
  [[nodiscard]] Result FindSystemId(uint16_t* system_id) const;
  [[nodiscard]] Result LoadModule();
  [[nodiscard]] Result StartSession(ConnectorSessionBlock* block);
  ConnectorLink LinkTo(const ConnectorSessionBlock& block) const;
  SystemRecord* Record();

  std::string class_text_;
  CConfigurationMgr& configuration_;
  TranslatorRequestFn request_callback_;
  Bytes record_;  // the system and its sections in one piece, as the module reads them
  std::optional<CSessionUtilityHolder> utility_holder_;
  std::map<ConnectorKind, ConnectorSessionBlock> sessions_;  // the module may keep a block's address
  platform::Module module_;
};

}  // namespace zrbond
