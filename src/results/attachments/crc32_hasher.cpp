/*
 * Computes CRC-32 through zlib, whole or in steps. Between steps `*crc` holds the raw register; a
 * kLast step leaves its complement, the checksum.
 */
#include "results/attachments/crc32_hasher.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zrbond {
namespace {

// zlib takes and gives the completed checksum, which is the register complemented.
uint32_t Crc32(uint32_t checksum, std::span<const uint8_t> bytes) {
  // uInt can be narrower than size_t, so longer spans take several calls.
  constexpr size_t kMaxPart = std::numeric_limits<uInt>::max();
  while (!bytes.empty()) {
    const size_t part = std::min(bytes.size(), kMaxPart);
    checksum = static_cast<uint32_t>(crc32(checksum, bytes.data(), static_cast<uInt>(part)));
    bytes = bytes.subspan(part);
  }
  return checksum;
}

}  // namespace

void CRC32Hasher::Update(std::span<const uint8_t> bytes, uint32_t* crc, Crc32Step step) const {
  // kFirst ignores the old `*crc`: 0xFFFFFFFF complemented is 0, zlib's starting value.
  const uint32_t register_before = step == Crc32Step::kFirst ? 0xFFFFFFFF : *crc;
  const uint32_t checksum = Crc32(~register_before, bytes);
  *crc = step == Crc32Step::kLast ? checksum : ~checksum;
}

uint32_t CRC32Hasher::Compute(std::span<const uint8_t> bytes) const { return Crc32(0, bytes); }

}  // namespace zrbond
