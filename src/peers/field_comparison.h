// The entry point of the field-comparison library, which decides whether two values of a field count as the same.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kFieldComparisonLibrary[] = "zrtif32.dll";

// `_TIFFieldValuesDifferEx`: 0 when it finds no difference. The label and text values are UTF-8; lengths are in bytes,
// without a terminator.
using FieldValuesDifferFunction = int32_t ZRBOND_STDCALL(const char* label, const void* first, const void* second,
                                                         uint32_t first_length, uint32_t second_length,
                                                         char type_letter, uint32_t attribs, uint32_t attribs_ex);

}  // namespace zrbond
