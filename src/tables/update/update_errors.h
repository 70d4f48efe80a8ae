// The error numbers of the tables update, beside those of table_errors.h, and the tag of its log lines.
#pragma once

#include <cstdint>

#include "runtime/log/logging.h"

namespace zrbond {

inline constexpr int32_t kUpdateOutOfMemory = 15008;
inline constexpr int32_t kUpdateBadTablesPath = 15011;
inline constexpr int32_t kUpdateEnumerationFailed = 15012;
inline constexpr int32_t kUpdateNullClass = 15127;
inline constexpr int32_t kUpdateNoCategoryManager = 15130;
inline constexpr int32_t kUpdateNullArgument = 15133;
inline constexpr int32_t kUpdateAccessDenied = 15343;

inline constexpr LogSource kUpdateLog("zruptbl");

}  // namespace zrbond
