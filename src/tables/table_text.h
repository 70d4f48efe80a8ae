// Converts the text of version-4 tables files, which is in the ANSI code page of the thread's locale.
#pragma once

#include <cstdint>
#include <span>

#include "tables/table_errors.h"
#include "tables/whole_records.h"

namespace zrbond {

// Each converts the text in a fixed-size field, whose last byte it first sets to NUL. UTF-8 that does not fit loses
// whole characters at its end. ANSI that does not fit gives kTableBadText, with the text unconverted.
TableError ZRTBAnsiToUtf8InPlace(std::span<char> field);
TableError ZRTBUtf8ToAnsiInPlace(std::span<char> field);

using TextConversion = TableError (*)(std::span<char> field);

// Apply one of the two to the texts that a version-4 file holds in ANSI, and return the first error. An error in a
// FieldRecord is not reported.
TableError ConvertTexts(TextConversion convert, System* system);
TableError ConvertTexts(TextConversion convert, FieldList* list);

}  // namespace zrbond
