// Fetching a text from an interface that wants the caller to bring the buffer: the other side of text_out.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text.h"
#include "runtime/errors/guard.h"

namespace zrbond {

// `get` takes a buffer and its size, as the operations that use CopyTextOut do.
template <typename Getter>
[[nodiscard]] Result ReadTextAsUtf8(Getter get, std::string* text) {
  constexpr int32_t kUsualSize = 100;
  int32_t size = kUsualSize;
  std::u16string buffer(size, u'\0');
  Result result = get(buffer.data(), &size);
  if (result == SE_E_BUFFER_TOO_SMALL && size > 0) {
    buffer.assign(size, u'\0');
    result = get(buffer.data(), &size);
  }
  RETURN_IF_FAILED(result);
  *text = platform::Utf16ToUtf8(buffer.c_str());
  return kOk;
}

}  // namespace zrbond
