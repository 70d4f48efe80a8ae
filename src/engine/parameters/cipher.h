// The cipher of the product parameter store: the Tiny Encryption Algorithm, block by block, written as hexadecimal
// text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrbond {

using CipherKey = std::array<uint32_t, 4>;
using CipherBlock = std::array<uint32_t, 2>;

// The key is a setting: the integer options "ProdInfoKey0" to "ProdInfoKey3" of section "ZRWIN", with these defaults. A
// store can be read only with the key that wrote it.
inline constexpr CipherKey kDefaultCipherKey = {1511506142, 728214339, 1948036517, 305870761};

// Reads those options. Never log the result.
CipherKey ReadCipherKey();

CipherBlock TeaEncipher(CipherBlock block, const CipherKey& key);
CipherBlock TeaDecipher(CipherBlock block, const CipherKey& key);

// Sixteen lower-case digits for every eight bytes that are started; the last block is filled up with zeros.
std::string EncipherToHex(std::string_view text, const CipherKey& key);

// The text without those zeros. Nothing unless `hex` consists of whole blocks of hexadecimal digits.
std::optional<std::string> DecipherFromHex(std::string_view hex, const CipherKey& key);

}  // namespace zrbond
