#include "support/sample_tables/sample_tables.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"
#include "tables/update/connector_merge.h"

namespace zrbond::test {
namespace {

TableError AddConnector(const standin::SampleConnector& connector, TableDatabase& tables) {
  WorkingTable working;
  RETURN_IF_ERROR(working.Create());
  RETURN_IF_ERROR(working.Open());
  RETURN_IF_ERROR(ReadTableFile(working.tables(), standin::SampleTablePath(connector), TableFileType::kText4, nullptr));
  return MergeConnectorSystem(connector.class_id, working.tables(), tables, standin::kSampleCategories);
}

TableError WriteSampleTables(const std::string& path) {
  TableDatabase tables;
  RETURN_IF_ERROR(ZRTBCreate(path));
  RETURN_IF_ERROR(ZRTBOpen(tables, path, kTablesReadWrite));
  for (const standin::SampleConnector& connector : standin::kSampleConnectors) {
    RETURN_IF_ERROR(AddConnector(connector, tables));
  }
  return ZRTBClose(tables);
}

}  // namespace

std::string MakeSampleTables(std::string_view folder) {
  std::string path = platform::JoinPath(folder, "Tables.ztb");
  EXPECT_EQ(WriteSampleTables(path), kTableOk) << path;
  return path;
}

}  // namespace zrbond::test
