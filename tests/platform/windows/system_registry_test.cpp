// The machine's own registry and the categories manager, which a private registry passes by.
#include <gmock/gmock.h>

#include "platform/categories.h"
#include "platform/guid.h"
#include "platform/registry.h"
#include "platform/windows/system.h"
#include "support/environment.h"

namespace zrbond::platform {
namespace {

// Works on real keys below HKEY_CLASSES_ROOT. Paths are noted in made_ as they are chosen, and the
// destructor removes them even when an assertion ends the test early.
class SystemRegistryTest : public testing::Test {
 protected:
  ~SystemRegistryTest() override {
    for (const std::string& path : made_) {
      IgnoreFailure(RemoveRegistryKey(RegistryRoot::kClasses, path), "a test may have removed its keys itself");
    }
  }

  // Only picks and notes a fresh path; no key is created here. The caller, or the code under test,
  // creates it.
  Guid NewKeyBelow(const std::string& parent) {
    const Guid id = NewGuid().value();
    made_.push_back(parent + '\\' + GuidToText(id));
    return id;
  }

  Guid NewClassIn(const Guid& category) {
    const Guid id = NewKeyBelow("CLSID");
    // Creating the deepest key brings the class key above it into being too. made_.back() is that
    // class key, because NewKeyBelow has just added it.
    EXPECT_EQ(
        CreateRegistryKey(RegistryRoot::kClasses, made_.back() + "\\Implemented Categories\\" + GuidToText(category)),
        Error::kOk);
    return id;
  }

  // Order matters to the tests: front() is the first path chosen and back() the latest.
  std::vector<std::string> made_;
};

TEST_F(SystemRegistryTest, TheManagerListsTheClassesOfACategoryAcrossBatches) {
  const Guid category = NewKeyBelow("Component Categories");
  std::vector<Guid> expected;
  for (int i = 0; i < 260; ++i) expected.push_back(NewClassIn(category));
  // This class carries a different category, so finding it in the result would show that the
  // manager's filter was not applied.
  NewClassIn(NewGuid().value());

  CategoryManager manager;
  std::vector<Guid> classes;
  ASSERT_EQ(manager.Start(), kOk);
  ASSERT_EQ(manager.OpenRegistrar(), kOk);
  // The category has only a noted path until now; Register has to create its key, which the last
  // check of this test opens.
  EXPECT_EQ(manager.Register(category), kOk);
  ASSERT_EQ(manager.OpenInformation(), kOk);
  ASSERT_EQ(manager.FindClasses({&category, 1}), kOk);
  ASSERT_EQ(manager.ReadClasses(&classes), kOk);
  // The order in which classes are listed is not part of the check, but a class that is lost or
  // doubled between batches fails it.
  EXPECT_TRUE(std::ranges::is_permutation(classes, expected));
  EXPECT_EQ(Registry().Open(RegistryRoot::kClasses, made_.front()), Error::kOk);
}

TEST_F(SystemRegistryTest, ReadsATextWithoutItsNulAndRefusesANumber) {
  NewClassIn(NewGuid().value());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, windows::Wide(made_.back()).c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
  const auto* const bytes = reinterpret_cast<const BYTE*>(L"abcdef");
  // Six bytes are three UTF-16 units, "abc", stored without a closing NUL. The reader must
  // therefore go by the stored size and not search for an end.
  RegSetValueExW(key, L"Text", 0, REG_SZ, bytes, 6);
  // The type alone makes this value unreadable as text; its bytes are the beginning of the same
  // string.
  RegSetValueExW(key, L"Number", 0, REG_DWORD, bytes, 4);
  RegCloseKey(key);

  std::string text;
  EXPECT_EQ(ReadRegistryText(RegistryRoot::kClasses, made_.back(), "Text", &text), Error::kOk);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(ReadRegistryText(RegistryRoot::kClasses, made_.back(), "Number", &text), Error::kUnsupportedType);
}

TEST_F(SystemRegistryTest, TheInternationalSettingsAreThoseOfTheIntlSection) {
  wchar_t expected[100] = {};
  // Without a non-empty setting on the machine, the comparison below would prove little, so the
  // test stops here.
  ASSERT_GT(GetProfileStringW(L"intl", L"sShortDate", L"", expected, 100), 0U);
  EXPECT_EQ(ReadInternationalSetting("sShortDate"), windows::Narrow(expected));
}

}  // namespace
}  // namespace zrbond::platform
