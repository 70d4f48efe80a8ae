// The CRC-32 of ISO 3309 and IEEE 802.3, as zlib computes it, by which stored attachments are recognised again.
#pragma once

#include <cstdint>
#include <span>

namespace zrbond {

// How Update treats the register.
enum class Crc32Step : uint32_t {
  kFirst = 0,  // starts a new checksum
  kMore = 1,   // goes on from `*crc`
  kLast = 2,   // goes on from `*crc`, and completes the checksum
};

class CRC32Hasher {
 public:
  // Feeds the bytes to the register in `*crc`, which is not yet the checksum until a kLast step.
  void Update(std::span<const uint8_t> bytes, uint32_t* crc, Crc32Step step) const;
  // The whole checksum of the bytes.
  uint32_t Compute(std::span<const uint8_t> bytes) const;
};

}  // namespace zrbond
