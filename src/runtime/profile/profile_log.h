// Where the profile store logs.
#pragma once

#include "runtime/log/logging.h"

namespace zrbond {

inline constexpr LogSource kProfileLog("czrxprofile");

}  // namespace zrbond
