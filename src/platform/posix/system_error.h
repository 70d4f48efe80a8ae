// The Windows error numbers for what errno says.
#pragma once

#include <string>

#include "platform/error.h"

namespace zrbond::platform::posix {

// Why the last system call failed.
Error LastError();
// The same for a call on `native_path`, which tells a missing folder from a missing file.
Error LastErrorFor(const std::string& native_path);

}  // namespace zrbond::platform::posix
