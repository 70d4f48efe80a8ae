// What the calls of the three accessors share.
#pragma once

#include "connectors/configuration/configuration_manager.h"
#include "connectors/sessions/connector_call.h"
#include "platform/bytes.h"
#include "zrbond/result_codes.h"

namespace zrbond {

inline constexpr AnswerRules kAccessorRules = {.entry_point_missing = SE_E_INVALID_OBJECT_STATE};

[[nodiscard]] inline Result CheckUsable(const ConnectorLink& link) {
  const bool usable = link.configuration && link.module && link.session != kNoConnectorSession;
  return usable ? kOk : SE_E_INVALID_OBJECT_STATE;
}

// Tells the connector which configuration a request is about.
template <typename Request>
void NameConfiguration(const CConfigurationMgr& configuration, Request* request) {
  SetFixedText(request->configuration_name, configuration.GetConfigurationName());
  SetFixedText(request->configuration_folder, configuration.GetConfigurationFolder());
}

}  // namespace zrbond
