// Bringing a profile file of an older format version up to date.
#pragma once

#include <cstdint>
#include <string>

#include "zrbond/base.h"

namespace zrbond {

// Older files hold section types and sub-types as single bits. These give today's number, or -1 for any other value.
int16_t ConvertSectionFlag(int16_t old_value);
int16_t ConvertSubSectionFlag(int16_t old_value);

// Converts the closed file in place, under a backup that is put back after any failure. The caller holds the folder
// lock.
[[nodiscard]] Result ConvertZPF(const std::string& path, uint32_t old_version);

}  // namespace zrbond
