/*
 * Asks the system for a new GUID and returns nothing on failure.
 */
#include "platform/guid.h"

#include "platform/windows/com.h"

namespace zrbond::platform {

std::optional<Guid> NewGuid() {
  GUID guid = {};
  if (FAILED(CoCreateGuid(&guid))) return std::nullopt;
  return windows::GuidOf(guid);
}

}  // namespace zrbond::platform
