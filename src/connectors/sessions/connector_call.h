// Calls an entry point of the connector host module and turns its answer into a result.
//
//   ConnectorInfoRequest request{.session = link.session, .id = id};
//   RETURN_IF_FAILED(CallConnector(link, kZRQueryConnectorInfo, kRules, &request.error, &request));
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "peers/connector_session.h"
#include "platform/bytes.h"
#include "platform/module.h"
#include "zrbond/base.h"

namespace zrbond {

class CConfigurationMgr;

// All that it takes to call a connector on one open session. It owns nothing, and is good until that session ends.
struct ConnectorLink {
  CConfigurationMgr* configuration = nullptr;
  platform::ModuleHandle module = nullptr;
  ConnectorSessionHandle session = kNoConnectorSession;
};

struct AnswerMeaning {
  int32_t answer;
  Result result;
};

// How a call's outcome becomes its result. Answer 0 is always kOk.
struct AnswerRules {
  Result entry_point_missing;
  // For an answer without a meaning; kOk stands for the answer in the connectors' own facility.
  Result fallback = kOk;
  // Whether the answers have the meanings of TranslateConnectorResult. If not, only a reported error and those
  // `listed` have any.
  bool general_meanings = true;
  std::span<const AnswerMeaning> listed = {};
  // A few answers other than 0 mean success. For a caller that cannot tell whether its output was filled then, this
  // makes them SE_E_CONNECTOR_REQUEST_FAILED.
  bool needs_answer_0 = false;
};

// The second half of CallConnector.
[[nodiscard]] Result ResultOfAnswer(const ConnectorLink& link, int32_t answer, const AnswerRules& rules,
                                    const ReportedError* error);

// `error` is the member of the request block in which the connector may report an error, or null when the block has
// none. A reported text replaces the one that the translator context keeps.
template <typename... Parameters>
[[nodiscard]] Result CallConnector(const ConnectorLink& link, ConnectorEntryPoint<Parameters...> entry_point,
                                   const AnswerRules& rules, const ReportedError* error,
                                   std::type_identity_t<Parameters>... arguments) {
  using Pointer = typename ConnectorEntryPoint<Parameters...>::Pointer;
  const Pointer function = link.module ? platform::FindEntryPoint<Pointer>(link.module, entry_point.name) : nullptr;
  if (!function) return rules.entry_point_missing;
  return ResultOfAnswer(link, function(arguments...), rules, error);
}

// Frees the text that a connector last reported, if any.
void FreeReportedErrorText(TranslatorContext& context);

// Owns a global block that passes to or from a connector.
class ConnectorBlock {
 public:
  ConnectorBlock() = default;
  ConnectorBlock(const ConnectorBlock&) = delete;
  ConnectorBlock& operator=(const ConnectorBlock&) = delete;
  ~ConnectorBlock();

  // Where the block's handle is to be put. Null is no block.
  platform::GlobalHandle* handle() { return &handle_; }
  // Empty when there is no block.
  ByteSpan Bytes();

 private:
  platform::GlobalHandle handle_ = nullptr;
  const void* data_ = nullptr;
};

}  // namespace zrbond
