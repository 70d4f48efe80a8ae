// A table text that uses every kind of line, and empty tables to read it into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"
#include "tables/table_operations.h"

namespace zrbond::test {

// Version 4: system 7 with the field lists 4 and 9, field map 3 between them, character map 5 and a table block.
std::string FullTableText();

// `text` with CR LF for each LF.
std::string WithCrLf(std::string_view text);
// `text` with its first `part` replaced. A part that is not there fails the test.
std::string Replaced(std::string text, std::string_view part, std::string_view replacement);

// The bytes of a module that has the text as a resource, with no NUL after it.
std::string TableModule(const std::string& text, const std::string& resource_name = "_VORQ_ZTB_TABLE_");

class ReadFixture : public testing::Test {
 protected:
  ReadFixture() { StartOver(); }

  // Empties the tables and forgets the reports.
  void StartOver();
  TableDatabase& tables() { return working_->tables(); }

  TableError ReadPath(const std::string& path, TableFileType type);
  // Reads the bytes from a file.
  TableError Read(std::string_view bytes, TableFileType type = TableFileType::kText4);
  TableError ReadMemory(const std::string& text, TableFileType type = TableFileType::kMemoryText4);

  // The texts reported at one level, in order.
  std::vector<std::string> Reports(int level) const;

  TempFolder folder_;
  std::string table_name_;

 private:
  std::unique_ptr<WorkingTable> working_;
  std::vector<std::pair<int, std::string>> reports_;
};

}  // namespace zrbond::test
