// The process's environment variables, which all of its modules share. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrbond::platform {

// The variables that the platform layer itself obeys; see registry.h, text.h and clock.h.
inline constexpr char kRegistryVariable[] = "ZRBOND_REGISTRY";
inline constexpr char kCodePageVariable[] = "ZRBOND_CODE_PAGE";
inline constexpr char kClockVariable[] = "ZRBOND_CLOCK";
inline constexpr char kTimeZoneVariable[] = "ZRBOND_TIME_ZONE";

// None when the variable is missing or empty.
std::optional<std::string> ReadEnvironment(const char* name);
// The comma-separated decimal numbers in a variable; empty when it holds anything else.
std::vector<int64_t> ReadEnvironmentNumbers(const char* name);
// None removes the variable. No other thread may use the environment meanwhile.
void WriteEnvironment(const char* name, const std::optional<std::string>& value);

}  // namespace zrbond::platform
