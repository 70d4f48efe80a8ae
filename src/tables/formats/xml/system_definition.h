// The document type definition of XML tables. It ships as "system.dtd" beside the library, and the same text is built
// in, for tables that arrive in memory.
#pragma once

#include <string_view>

namespace zrbond {

inline constexpr std::string_view kSystemDefinitionName = "system.dtd";

// The text of the shipped file.
std::string_view SystemDefinitionText();

}  // namespace zrbond
