#include "connectors/descriptions/connector_request_info.h"

#include <algorithm>
#include <utility>

#include "runtime/errors/guard.h"

namespace zrbond {

CConnectorRequestInfo::CConnectorRequestInfo(uint32_t code, const Guid* guid, uint32_t first, uint32_t second,
                                             const void* input, uint32_t input_size)
    : code_(code),
      guid_(guid ? *guid : Guid{}),
      first_(first),
      second_(second),
      input_(static_cast<const uint8_t*>(input), input ? input_size : 0) {}

Result CConnectorRequestInfo::GetRequestCode(uint32_t* code) {
  if (!code) return SE_E_NULL_POINTER;
  *code = code_;
  return kOk;
}

Result CConnectorRequestInfo::GetGuid(Guid* guid) {
  if (!guid) return SE_E_NULL_POINTER;
  *guid = guid_;
  return kOk;
}

Result CConnectorRequestInfo::GetParameters(uint32_t* first, uint32_t* second) {
  if (first) *first = first_;
  if (second) *second = second_;
  return kOk;
}

Result CConnectorRequestInfo::GetInputData(uint8_t* buffer, uint32_t* size) {
  if (!size) return SE_E_NULL_POINTER;
  const uint32_t room = std::exchange(*size, static_cast<uint32_t>(input_.size()));
  if (!buffer) return kOk;
  if (room < input_.size()) return SE_E_BUFFER_TOO_SMALL;
  std::copy(input_.begin(), input_.end(), buffer);
  return kOk;
}

Result CConnectorRequestInfo::SetOutputData(const uint8_t* data, uint32_t size) {
  return Guarded([&] {
    if (!data) return SE_E_NULL_POINTER;
    output_ = Bytes(data, data + size);
    return kOk;
  });
}

}  // namespace zrbond
