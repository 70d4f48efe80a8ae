#include "connectors/sessions/accessor_call.h"
#include "connectors/sessions/accessors.h"
#include "runtime/errors/guard.h"

namespace zrbond {

Result CConnectorInfoAccessor::QueryRaw(uint32_t id, uint32_t* value, uint32_t* second_value) const {
  if (!value) return SE_E_NULL_POINTER;
  ConnectorInfoRequest request{.id = id, .is_information = 0};
  RETURN_IF_FAILED(Query(&request));
  *value = static_cast<uint32_t>(request.value);
  if (second_value) *second_value = request.second_value;
  return kOk;
}

Result CConnectorInfoAccessor::QueryInfo(uint32_t id, uintptr_t* value) const {
  if (!value || id > kLastInfoId) return SE_E_NULL_POINTER;
  ConnectorInfoRequest request{.id = id, .is_information = 1};
  RETURN_IF_FAILED(Query(&request));
  *value = request.value;
  return kOk;
}

Result CConnectorInfoAccessor::Query(ConnectorInfoRequest* request) const {
  RETURN_IF_FAILED(CheckUsable(link_));
  AnswerRules rules = kAccessorRules;
  rules.needs_answer_0 = true;
  request->session = link_.session;
  return CallConnector(link_, kZRQueryConnectorInfo, rules, &request->error, request);
}

}  // namespace zrbond
