// What the Linux side reads by itself where Windows has a service.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file.h"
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
  EXPECT_EQ(ReadRegistryText(RegistryRoot::kClasses, "CLSID\\{A}\\InprocServer32", "", &text), Error::kOk);
  EXPECT_EQ(text, "/opt/Büro/desk.dll");
}

// The file is read once for many keys, so a change to it, by hand or through the registry, must still show, and keys
// that the text only implies, sections repeated and values set twice must read as they did.
TEST(RegistryFileTest, ReadsTheFileAgainOnceItChanged) {
  const test::TempFolder folder;
  const std::string path = folder.Write("zrbond.registry", "[HKEY_CLASSES_ROOT\\CLSID\\{A}]\n@=first\n");
  const test::ScopedEnvironment place(kRegistryVariable, path);
  const auto value = [](std::string_view key, std::string_view name = "") {
    std::string text;
    return ReadRegistryText(RegistryRoot::kClasses, key, name, &text) == Error::kOk ? text : "missing";
  };
  EXPECT_EQ(value("CLSID\\{A}"), "first");

  ASSERT_EQ(WriteWholeFile(path, R"([HKEY_CLASSES_ROOT\CLSID\{A}]
@=second
[hkey_classes_root\clsid\{b}\Deep\Deeper]
Name = one
[HKEY_CLASSES_ROOT\CLSID\{B}\deep\deeper]
name=two
other=three
)"),
            Error::kOk);
  EXPECT_EQ(value("CLSID\\{A}"), "second");
  EXPECT_EQ(value("clsid\\{B}\\DEEP\\deeper", "NAME"), "one");
  EXPECT_EQ(value("CLSID\\{B}\\Deep\\Deeper", "other"), "three");
  Registry implied;
  EXPECT_EQ(implied.Open(RegistryRoot::kClasses, "CLSID\\{B}\\Deep"), Error::kOk);
  EXPECT_EQ(implied.Open(RegistryRoot::kClasses, "CLSID\\{B}\\Dee"), Error::kFileNotFound);
  Registry classes;
  ASSERT_EQ(classes.Open(RegistryRoot::kClasses, "CLSID"), Error::kOk);
  std::vector<std::string> names;
  EXPECT_EQ(classes.ListSubKeys(&names), Error::kOk);
  EXPECT_EQ(names, (std::vector<std::string>{"{A}", "{b}"}));

  Registry opened_before;
  ASSERT_EQ(opened_before.Open(RegistryRoot::kClasses, "CLSID\\{A}"), Error::kOk);
  ASSERT_EQ(WriteRegistryText(RegistryRoot::kClasses, "CLSID\\{A}", "", "third"), Error::kOk);
  EXPECT_EQ(value("CLSID\\{A}"), "third");
  std::string kept;
  EXPECT_EQ(opened_before.ReadText("", &kept), Error::kOk);  // an open key keeps the text that it was opened in
  EXPECT_EQ(kept, "second");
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
