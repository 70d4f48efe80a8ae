#include "support/environment.h"

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/guid.h"

namespace zrbond::test {
namespace {

using platform::Error;
using platform::RegistryRoot;

int64_t UnixMilliseconds(const platform::SystemTime& utc) {
  return (platform::ToFileTime(utc).value() - platform::kUnixEpoch) / (platform::kFileTimeSecond / 1000);
}

}  // namespace

std::string UniqueName() { return platform::GuidToText(platform::NewGuid().value()).substr(1, 8); }

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<std::string>& value)
    : name_(name), previous_(platform::ReadEnvironment(name)) {
  platform::WriteEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { platform::WriteEnvironment(name_, previous_); }

ScopedClock::ScopedClock(const platform::SystemTime& utc)
    : unix_milliseconds_(UnixMilliseconds(utc)),
      variable_(platform::kClockVariable, std::to_string(unix_milliseconds_)) {}

void ScopedClock::Advance(int64_t milliseconds) {
  unix_milliseconds_ += milliseconds;
  platform::WriteEnvironment(platform::kClockVariable, std::to_string(unix_milliseconds_));
}

ScopedTimeZone::ScopedTimeZone(int32_t bias, int32_t standard_bias, int32_t daylight_bias)
    : variable_(platform::kTimeZoneVariable,
                std::to_string(bias) + ',' + std::to_string(standard_bias) + ',' + std::to_string(daylight_bias)) {}

ScopedCodePage::ScopedCodePage(uint32_t code_page)
    : variable_(platform::kCodePageVariable, std::to_string(code_page)) {}

ScopedTemporaryFolder::ScopedTemporaryFolder(const std::string& path)
    : variable_(kOnWindows ? "TMP" : "TMPDIR", path) {}

ScopedRegistry::ScopedRegistry()
    : place_(kOnWindows ? "Software\\zrbond test " + UniqueName() : folder_.Path("registry")),
      variable_(platform::kRegistryVariable, place_) {}

ScopedRegistry::~ScopedRegistry() {
  if (!kOnWindows) return;
  const ScopedEnvironment real_registry(platform::kRegistryVariable, std::nullopt);
  IgnoreFailure(platform::RemoveRegistryKey(RegistryRoot::kCurrentUser, place_), "a test may have removed it");
}

void ScopedRegistry::Set(std::string_view path, std::string_view name, std::string_view text) const {
  Set(RegistryRoot::kClasses, path, name, text);
}

void ScopedRegistry::Set(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) const {
  EXPECT_EQ(platform::WriteRegistryText(root, path, name, text), Error::kOk) << path;
}

void ScopedRegistry::AddKey(std::string_view path) const { AddKey(RegistryRoot::kClasses, path); }

void ScopedRegistry::AddKey(RegistryRoot root, std::string_view path) const {
  EXPECT_EQ(platform::CreateRegistryKey(root, path), Error::kOk) << path;
}

void ScopedRegistry::RemoveKey(std::string_view path) const {
  EXPECT_EQ(platform::RemoveRegistryKey(RegistryRoot::kClasses, path), Error::kOk) << path;
}

void ScopedRegistry::SetInternational(std::string_view name, std::string_view text) const {
  Set(RegistryRoot::kCurrentUser, platform::kInternationalKey, name, text);
}

}  // namespace zrbond::test
