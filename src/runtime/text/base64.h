// Bytes as text, in the standard Base64 alphabet.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace zrbond {

// With padding, and without line breaks.
std::string EncodeBase64(ByteSpan bytes);

// Never fails: characters outside the alphabet are skipped, and bits that make no whole byte are dropped.
Bytes DecodeBase64(std::string_view text);

}  // namespace zrbond
