// The keys that the stand-in connector host gives to folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrbond::standin {

// `path` leads from the section's folder to the folder, with "/" between the names: "Inbox/Work". The number is its
// FNV-1a hash, cut to 31 bits.
constexpr uint32_t FolderNumberOf(std::string_view path) {
  constexpr uint32_t kOffsetBasis = 2166136261;
  constexpr uint32_t kPrime = 16777619;
  uint32_t hash = kOffsetBasis;
  for (const char byte : path) hash = (hash ^ static_cast<uint8_t>(byte)) * kPrime;
  return hash & INT32_MAX;
}

inline std::string FolderKeyOf(std::string_view path) { return std::to_string(FolderNumberOf(path)); }

}  // namespace zrbond::standin
