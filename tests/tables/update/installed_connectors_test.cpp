#include "tables/update/installed_connectors.h"

#include <gmock/gmock.h>

#include "support/captured_log/captured_log.h"
#include "support/environment.h"
#include "tables/update/category_selection.h"
#include "tables/update/connector_text.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kAlphaKey[] = R"(CLSID\{A1FA0000-0000-4000-8000-0000000000AB})";
constexpr char kBetaKey[] = R"(CLSID\{be7a0000-0000-4000-8000-0000000000cd})";
const std::string kCategory0 = R"(\Implemented Categories\{6E31B7A4-2D95-4C08-9F1A-7B2C40E8D356})";
const std::string kCategory2 = R"(\Implemented Categories\{6E31B7A6-2D95-4C08-9F1A-7B2C40E8D356})";
const std::string kCategory287 = R"(\Implemented Categories\{6E31B8C3-2D95-4C08-9F1A-7B2C40E8D356})";

// A mask in a block of exactly its own length, so that reading too far is noticed.
class Mask {
 public:
  explicit Mask(std::vector<uint32_t> words) {
    words.insert(words.begin(), static_cast<uint32_t>(words.size()));
    block_.assign(words.begin(), words.end());
  }

  const CategoryMask& get() const { return *reinterpret_cast<const CategoryMask*>(block_.data()); }

 private:
  std::vector<uint32_t> block_;
};

std::vector<Guid> Classes(std::vector<uint32_t> words) {
  std::vector<Guid> classes;
  EXPECT_EQ(GetCategoryClasses(Mask(std::move(words)).get(), &classes), kTableOk);
  return classes;
}

TEST(InstalledConnectors, AreFoundOnceByAnySelectedCategory) {
  const ScopedRegistry registry;
  EXPECT_THAT(Classes({0x5}), IsEmpty());

  registry.AddKey(kAlphaKey + kCategory0);
  registry.AddKey(kAlphaKey + kCategory2);
  registry.AddKey(kBetaKey + kCategory2);
  registry.AddKey(kBetaKey + kCategory287);
  registry.AddKey("CLSID\\no class" + kCategory0);
  EXPECT_THAT(Classes({0x5}), ElementsAre(kAlpha, kBeta));
  EXPECT_THAT(Classes({0x3}), ElementsAre(kAlpha));
  EXPECT_THAT(Classes({0, 0, 0, 0, 0, 0, 0, 0, 0x80000000}), ElementsAre(kBeta));
  EXPECT_THAT(Classes({}), IsEmpty());
}

// A system without a categories manager is no failure: the registry is scanned without an alarm in the log.
TEST(InstalledConnectors, WithoutACategoriesManagerComeFromTheRegistryWithoutAnAlarm) {
  const ScopedRegistry registry;
  registry.AddKey(kAlphaKey + kCategory0);
  const CapturedLog log(1000);
  EXPECT_THAT(Classes({0x1}), ElementsAre(kAlpha));
  EXPECT_THAT(log.Text(), HasSubstr("Looking for implemented classes."));
  EXPECT_THAT(log.Text(), Not(HasSubstr("Failed to initialize COM")));
}

TEST(InstalledConnectors, ComeFromTheFirstClassRootThatOpens) {
  const ScopedRegistry registry;
  registry.AddKey(platform::RegistryRoot::kLocalMachine, "SOFTWARE\\Classes\\" + (kAlphaKey + kCategory0));
  EXPECT_THAT(Classes({0x1}), ElementsAre(kAlpha));
  registry.AddKey("Wow6432Node\\" + (kBetaKey + kCategory0));
  registry.AddKey(kAlphaKey + kCategory0);
  EXPECT_THAT(Classes({0x1}), ElementsAre(kBeta));
}

TEST(CategorySelection, ComparesProductFlagsWithAsManyWordsAsBothHave) {
  SystemRecord system{};
  system.ProductFlag[7] = 0x10;
  system.IConnectorCLSID[0] = 0x10;  // where a ninth word would be
  EXPECT_TRUE(SystemMatchesMask(system, Mask({}).get()));
  EXPECT_TRUE(SystemMatchesMask(system, Mask({0, 0, 0, 0, 0, 0, 0, 0x30}).get()));
  EXPECT_FALSE(SystemMatchesMask(system, Mask({0x10}).get()));
  EXPECT_FALSE(SystemMatchesMask(system, Mask({0, 0, 0, 0, 0, 0, 0, 0x20, 0x10}).get()));
}

}  // namespace
}  // namespace zrbond::test
