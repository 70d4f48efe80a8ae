#include <gmock/gmock.h>

#include "support/posix/file_size_limit.h"
#include "tables/update/update_fixture.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using testing::AnyOf;
using testing::ElementsAre;

using UpdateOnAFullDisk = UpdateFixture;

// The limits make the copy, each write of the merge and the close fail in turn.
TEST_F(UpdateOnAFullDisk, KeepsTheTablesAndTheirMapsWhereverItStops) {
  ASSERT_EQ(Update(), 0);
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
      Update();
    }
    ASSERT_THAT(SystemNames(), ElementsAre("Desk", AnyOf("Phone", "Renamed"), "Tablet")) << limit;
    ASSERT_EQ(DeskToPhoneAddresses(), pairs) << limit;
  }
}

}  // namespace
}  // namespace zrbond::test
