#include "platform/guid.h"

#include <unistd.h>

namespace zrbond::platform {

std::optional<Guid> NewGuid() {
  Guid guid;
  if (getentropy(&guid, sizeof(guid)) != 0) return std::nullopt;
  // The version and variant bits that say "random".
  guid.data3 = (guid.data3 & 0x0FFF) | 0x4000;
  guid.data4[0] = (guid.data4[0] & 0x3F) | 0x80;
  return guid;
}

}  // namespace zrbond::platform
