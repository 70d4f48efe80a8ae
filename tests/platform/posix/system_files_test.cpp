// What the Linux side reads by itself where Windows has a service.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/posix/pe_resources.h"
#include "platform/registry.h"
#include "resource_writer/resource_writer.h"
#include "support/environment.h"

namespace zrbond::platform {
namespace {

TEST(RegistryFileTest, ReadsAFileWrittenByHand) {
  const test::TempFolder folder;
  const test::ScopedEnvironment place(kRegistryVariable, folder.Write("zrbond.registry", R"(
; The desk connector
[HKEY_CLASSES_ROOT\CLSID\{A}\InprocServer32]
;@=/old/desk.dll
@ = /opt/Büro/desk.dll
)"));
  std::string text;
  EXPECT_EQ(ReadRegistryText(RegistryRoot::kClasses, "CLSID\\{A}\\InprocServer32", "", &text), kNoError);
  EXPECT_EQ(text, "/opt/Büro/desk.dll");
}

TEST(PeResourcesTest, StaysInsideACutOrGarbledFile) {
  const std::string whole = standin::BuildResourceModule({.data = {{"TABLE", "content"}}});
  const auto find_in = [](const Bytes& file) -> std::optional<std::string> {
    const auto resources = posix::PeResources::Parse(file);
    const auto data = resources ? resources->Find(10, u"TABLE") : std::nullopt;
    return data ? std::optional(std::string(AsText(*data))) : std::nullopt;  // the sanitizer watches this copy
  };
  ASSERT_EQ(find_in({whole.begin(), whole.end()}), "content");
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(find_in({whole.data(), whole.data() + i}).value_or("content"), "content");
    Bytes garbled(whole.begin(), whole.end());
    garbled[i] = 0xFF;
    EXPECT_LT(find_in(garbled).value_or("").size(), whole.size());
  }
}

TEST(TimeZoneTest, ComesFromTheSystemInWindowsTerms) {
  const test::ScopedEnvironment east("TZ", "IST-5:30");
  EXPECT_EQ(CurrentTimeZone().value().bias, -330);

  const test::ScopedEnvironment daylight_all_year("TZ", "EST5EDT,0/0,J365/25");
  const TimeZone zone = CurrentTimeZone().value();
  EXPECT_EQ(zone.bias, 300);
  EXPECT_EQ(zone.daylight_bias, -60);
  EXPECT_EQ(UtcToLocal(UnixSecondsToFileTime(4 * 3600)), kUnixEpoch);
}

}  // namespace
}  // namespace zrbond::platform
