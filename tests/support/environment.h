// The clock, time zone, code page, temporary folder and registry that a test wants. Each holds for a scope, in every
// module of the process and in its child processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/temp_folder.h"

namespace zrbond::test {

inline constexpr bool kOnWindows = platform::kPathSeparator == '\\';

// Eight random hexadecimal digits, for names that test programs running side by side must not share.
std::string UniqueName();

class ScopedEnvironment {
 public:
  // None removes the variable.
  ScopedEnvironment(const char* name, const std::optional<std::string>& value);
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Stops the clock and the tick count at a UTC time: ScopedClock clock({.year = 2024, .month = 2, .day = 29}).
class ScopedClock {
 public:
  explicit ScopedClock(const platform::SystemTime& utc);

  void Advance(int64_t milliseconds);

 private:
  int64_t unix_milliseconds_;
  ScopedEnvironment variable_;
};

// In minutes, with UTC = local time + bias: -60 is one hour east of Greenwich. Standard time is in force.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(int32_t bias, int32_t standard_bias = 0, int32_t daylight_bias = 0);

 private:
  ScopedEnvironment variable_;
};

inline constexpr uint32_t kWesternCodePage = 1252;
inline constexpr uint32_t kJapaneseCodePage = 932;  // double-byte

class ScopedCodePage {
 public:
  explicit ScopedCodePage(uint32_t code_page);

 private:
  ScopedEnvironment variable_;
};

// Has temporary files made in a folder of the test's, which can then see whether any were left.
class ScopedTemporaryFolder {
 public:
  explicit ScopedTemporaryFolder(const std::string& path);

 private:
  ScopedEnvironment variable_;
};

// An empty private registry in place of the machine's. It has no [intl] settings and no categories manager.
class ScopedRegistry {
 public:
  ScopedRegistry();
  ~ScopedRegistry();

  // Without a root these work below HKEY_CLASSES_ROOT. The empty name is the key's default value.
  void Set(std::string_view path, std::string_view name, std::string_view text) const;
  void Set(platform::RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) const;
  void AddKey(std::string_view path) const;
  void AddKey(platform::RegistryRoot root, std::string_view path) const;
  void RemoveKey(std::string_view path) const;

  // One of the user's [intl] settings, such as "sShortDate".
  void SetInternational(std::string_view name, std::string_view text) const;

 private:
  TempFolder folder_;
  std::string place_;
  ScopedEnvironment variable_;
};

}  // namespace zrbond::test
