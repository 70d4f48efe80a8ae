// What each system supplies to the parts of the platform layer that are written once. Not for use outside the layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/error.h"

namespace zrbond::platform::native {

FileTime Now();
uint32_t TickCount();
std::optional<TimeZone> CurrentTimeZone();

uint32_t AnsiCodePage();
uint32_t ThreadCodePage();
char16_t UpperCase(char16_t unit);

// Overwrites `target`, which exists, with the bytes, the write time and the attributes of `source`.
Error CopyOver(std::string_view source, std::string_view target);

// The file that a whole new content of `path` replaces: a symbolic link is followed, and a missing file is the path
// itself. Empty when it is a device or the like, which can only be written in place.
std::string ReplacementTarget(std::string_view path);

}  // namespace zrbond::platform::native
