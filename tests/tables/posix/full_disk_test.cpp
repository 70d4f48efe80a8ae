// Failures that need the system itself to refuse a write in the middle of an operation.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/connector_lookup.h"
#include "tables/transfer/table_compaction.h"

namespace zrbond::test {
namespace {

// Runs `operation` while no file can be written beyond `size` bytes.
template <typename Operation>
TableError WithFileSizeLimit(rlim_t size, Operation operation) {
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const rlimit limit{size, before.rlim_max};
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const TableError result = operation();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  return result;
}

TEST(FullDiskTest, FailureIsReportedAndTheTablesStay) {
  const TempFolder folder;
  TestTables tables(folder.Path("Tables.ztb"));
  tables.AddSystem(MakeSystem(7, {}, "{C}"));
  tables.Close();
  const Bytes before = ReadFileBytes(tables.path());

  EXPECT_EQ(WithFileSizeLimit(5000, [&] { return SetMainSystemForConnector("{C}", tables.path()); }), kTableDiskFull);
  EXPECT_EQ(WithFileSizeLimit(5000, [&] { return CompactTableFile(tables.path()); }), kTableDiskFull);
  EXPECT_EQ(ReadFileBytes(tables.path()), before);
}

}  // namespace
}  // namespace zrbond::test
