#include "runtime/text/base64.h"

#include <cstdint>

namespace zrbond {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kDigitBits = 6;
constexpr int kByteBits = 8;
constexpr uint32_t kDigitMask = (1U << kDigitBits) - 1;
constexpr size_t kGroupLength = 4;

}  // namespace

std::string EncodeBase64(ByteSpan bytes) {
  std::string text;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const uint8_t byte : bytes) {
    bits = bits << kByteBits | byte;
    bit_count += kByteBits;
    while (bit_count >= kDigitBits) {
      bit_count -= kDigitBits;
      text.push_back(kAlphabet[bits >> bit_count & kDigitMask]);
    }
  }
  if (bit_count > 0) text.push_back(kAlphabet[bits << (kDigitBits - bit_count) & kDigitMask]);
  while (text.size() % kGroupLength != 0) text.push_back('=');
  return text;
}

Bytes DecodeBase64(std::string_view text) {
  Bytes bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text) {
    const size_t digit = kAlphabet.find(c);
    if (digit == std::string_view::npos) continue;
    bits = bits << kDigitBits | static_cast<uint32_t>(digit);
    bit_count += kDigitBits;
    if (bit_count >= kByteBits) {
      bit_count -= kByteBits;
      bytes.push_back(static_cast<uint8_t>(bits >> bit_count));
    }
  }
  return bytes;
}

}  // namespace zrbond
