// Class and category identifiers and their braced text form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zrbond/base.h"

namespace zrbond::platform {

inline constexpr size_t kGuidTextLength = 38;

// Upper case, as in "{6E31B7A4-2D95-4C08-9F1A-7B2C40E8D356}".
std::string GuidToText(const Guid& guid);
// Accepts exactly that form, in either case.
std::optional<Guid> ParseGuid(std::string_view text);
// A new random identifier; none when the system cannot make one.
std::optional<Guid> NewGuid();

}  // namespace zrbond::platform
