// The error numbers of the tables update, beside those of table_errors.h, and the tag of its log lines.
#pragma once

#include <cstdint>

#include "runtime/log/logging.h"
#include "tables/table_errors.h"

namespace zrbond {

inline constexpr TableError kUpdateOutOfMemory{15008};
inline constexpr TableError kUpdateBadTablesPath{15011};
inline constexpr TableError kUpdateEnumerationFailed{15012};
inline constexpr TableError kUpdateNullClass{15127};
inline constexpr TableError kUpdateNoCategoryManager{15130};
inline constexpr TableError kUpdateNullArgument{15133};
inline constexpr TableError kUpdateAccessDenied{15343};

inline constexpr LogSource kUpdateLog("zruptbl");

}  // namespace zrbond
