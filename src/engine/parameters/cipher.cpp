#include "engine/parameters/cipher.h"

#include "platform/bytes.h"
#include "runtime/log/options.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

constexpr uint32_t kTeaDelta = 0x9E3779B9;
constexpr uint32_t kTeaRounds = 32;

constexpr int kHexBase = 16;
constexpr size_t kWordDigits = 8;
constexpr size_t kBlockDigits = 2 * kWordDigits;

// What half a round adds to one word of the block, given the other.
uint32_t Mix(uint32_t word, uint32_t sum, uint32_t first_key, uint32_t second_key) {
  return ((word << 4) + first_key) ^ (word + sum) ^ ((word >> 5) + second_key);
}

}  // namespace

CipherKey ReadCipherKey() {
  CipherKey key;
  for (uint32_t i = 0; i < key.size(); ++i) {
    const std::string option = StringPrintf("ProdInfoKey%u", i);
    key[i] = ZRUTGetConfigInt("ZRWIN", option.c_str(), static_cast<int32_t>(kDefaultCipherKey[i]));
  }
  return key;
}

CipherBlock TeaEncipher(CipherBlock block, const CipherKey& key) {
  for (uint32_t round = 1; round <= kTeaRounds; ++round) {
    const uint32_t sum = round * kTeaDelta;
    block[0] += Mix(block[1], sum, key[0], key[1]);
    block[1] += Mix(block[0], sum, key[2], key[3]);
  }
  return block;
}

CipherBlock TeaDecipher(CipherBlock block, const CipherKey& key) {
  for (uint32_t round = kTeaRounds; round >= 1; --round) {
    const uint32_t sum = round * kTeaDelta;
    block[1] -= Mix(block[0], sum, key[2], key[3]);
    block[0] -= Mix(block[1], sum, key[0], key[1]);
  }
  return block;
}

std::string EncipherToHex(std::string_view text, const CipherKey& key) {
  std::string hex;
  for (ByteReader plain(TextBytes(text)); !plain.AtEnd();) {
    const CipherBlock block = TeaEncipher(plain.ReadOver(CipherBlock{}), key);
    hex += StringPrintf("%08x%08x", block[0], block[1]);
  }
  return hex;
}

std::optional<std::string> DecipherFromHex(std::string_view hex, const CipherKey& key) {
  if (hex.size() % kBlockDigits != 0) return std::nullopt;
  std::string text;
  for (; !hex.empty(); hex.remove_prefix(kBlockDigits)) {
    const std::optional<uint32_t> first = ParseDigits(hex.substr(0, kWordDigits), kHexBase);
    const std::optional<uint32_t> second = ParseDigits(hex.substr(kWordDigits, kWordDigits), kHexBase);
    if (!first || !second) return std::nullopt;
    text += AsText(BytesOf(TeaDecipher({*first, *second}, key)));
  }
  text.erase(text.find_last_not_of('\0') + 1);
  return text;
}

}  // namespace zrbond
