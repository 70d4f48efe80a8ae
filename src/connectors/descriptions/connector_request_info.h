// One request of a connector to the host, and the host's answer.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "zrbond/connector_options.h"

namespace zrbond {

// Made with new, since its Release deletes it.
class CConnectorRequestInfo final : public IConnectorRequestInfo {
 public:
  // `guid` and `input` may be null. The input stays the requester's and must outlive this object.
  CConnectorRequestInfo(uint32_t code, const Guid* guid, uint32_t first, uint32_t second, const void* input,
                        uint32_t input_size);

  [[nodiscard]] Result GetRequestCode(uint32_t* code) override;
  [[nodiscard]] Result GetGuid(Guid* guid) override;
  [[nodiscard]] Result GetParameters(uint32_t* first, uint32_t* second) override;
  [[nodiscard]] Result GetInputData(uint8_t* buffer, uint32_t* size) override;
  [[nodiscard]] Result SetOutputData(const uint8_t* data, uint32_t size) override;
  void Release() override { delete this; }
  virtual ~CConnectorRequestInfo() = default;

  // Whether the host has answered, even with no bytes.
  bool HasOutputData() const { return output_.has_value(); }
  ByteSpan GetOutputData() const { return output_ ? ByteSpan(*output_) : ByteSpan(); }

 private:
  uint32_t code_;
  Guid guid_;
  uint32_t first_;
  uint32_t second_;
  ByteSpan input_;
  std::optional<Bytes> output_;
};

}  // namespace zrbond
