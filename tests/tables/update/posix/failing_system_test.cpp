#include <gmock/gmock.h>

#include "platform/environment.h"
#include "support/posix/file_size_limit.h"
#include "tables/update/update_fixture.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using testing::AnyOf;
using testing::ElementsAre;

using UpdateOnAFailingSystem = UpdateFixture;

TEST_F(UpdateOnAFailingSystem, UnreadableRegistryUninstallsNothing) {
  ASSERT_EQ(Update(), kTableOk);
  const ScopedEnvironment folder_as_registry(platform::kRegistryVariable, connectors_.path());
  ASSERT_EQ(Update(), kTableOk);
  EXPECT_THAT(SystemNames(), ElementsAre("Desk", "Phone", "Tablet"));
}

// The limits make the copy, each write of the merge and the close fail in turn.
TEST_F(UpdateOnAFailingSystem, FullDiskKeepsTheTablesAndTheirMapsWhereverItStops) {
  ASSERT_EQ(Update(), kTableOk);
  PairDeskWith(kPhone);
  const Pairs pairs = DeskToPhoneAddresses();
  const std::string tables = ReadFileText(tables_path_);
  Change(kPhone, "\"Phone\"", "Renamed");

  for (size_t limit = tables.size() - 1; SystemNames().at(1) == "Phone"; limit += 97) {
    ASSERT_LT(limit, 2 * tables.size());
    WriteFileText(tables_path_, tables);
    configuration_.Write("Tables.caf", "");
    {
      const ScopedFileSizeLimit full_disk(limit);
      static_cast<void>(Update());  // whatever it says, the files must stay whole
    }
    ASSERT_THAT(SystemNames(), ElementsAre("Desk", AnyOf("Phone", "Renamed"), "Tablet")) << limit;
    ASSERT_EQ(DeskToPhoneAddresses(), pairs) << limit;
  }
}

}  // namespace
}  // namespace zrbond::test
