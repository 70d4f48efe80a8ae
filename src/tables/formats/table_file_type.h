// The formats that tables travel in. Callers always name the format; nothing derives it from a file name.
#pragma once

#include <cstdint>

#include "tables/table_errors.h"

namespace zrbond {

// A format and its version. Any number may be passed; those without a name are refused.
enum class TableFileType : int32_t {
  kBinary2 = 2,  // "ZTB"
  kBinary3 = 3,
  kBinary4 = 4,
  kText2 = 6,
  kText3 = 7,
  kText4 = 8,
  kResourceScript3 = 9,  // "RC2"
  kResourceScript4 = 10,
  kModule3 = 11,  // "FIL"
  kModule4 = 12,
  kModifierA = 13,  // the body of the split form on its own
  kModifierB = 14,
  kModifierC = 15,
  kMemoryText3 = 17,
  kMemoryText4 = 18,
  kSplit3 = 19,  // "ZTR"
  kSplit4 = 20,
  kXml = 23,
  kBinary5 = 24,
  kMemoryXml = 25,
};

// Results of reading and writing table files, beside those of table_errors.h.
inline constexpr TableError kTableTextRefused{-1};  // a malformed record in table text
inline constexpr TableError kTableTypeNotAccepted{51};
inline constexpr TableError kTableVersionNotSupported{53};

}  // namespace zrbond
