// A reader of the resource section of a PE file. The bytes are untrusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/bytes.h"

namespace zrbond::platform::posix {

// Borrows the bytes of the file.
class PeResources {
 public:
  using Name = std::variant<uint16_t, std::u16string>;

  // None when the bytes do not start with the headers of a PE file.
  static std::optional<PeResources> Parse(ByteSpan file);

  // The resource in its first language; none when it is missing or the way to it is damaged.
  std::optional<ByteSpan> Find(uint16_t type, const Name& name) const;

 private:
  struct SectionHeader {
    char name[8];
    uint32_t virtual_size;
    uint32_t address;
    uint32_t file_size;
    uint32_t file_offset;
    uint32_t unused[4];
  };

  // From an address in the loaded image to the end of its section; empty when no section holds it.
  ByteSpan BytesAt(uint32_t address) const;

  ByteSpan file_;
  std::vector<SectionHeader> sections_;
  uint32_t directory_address_ = 0;
};

}  // namespace zrbond::platform::posix
