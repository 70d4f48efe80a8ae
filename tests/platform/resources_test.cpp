/*
 * Writes a small resource module to a temporary folder, loads it with ResourceModule and looks up
 * data by name and strings by number. A missing file and a plain text file must both fail to load.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "resource_writer/resource_writer.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

// Under Wine the system's own loader reads the module, which proves the writer and through it the reader on Linux.
TEST(ResourceModuleTest, FindsDataByNameAndStringsById) {
  const test::TempFolder folder;
  // The explicit length keeps the embedded NUL: 10 characters, CR, LF, NUL and 0xFF make 14.
  const std::string table("TYPE=TABLE\r\n\0\xFF", 14);
  const std::string bytes = standin::BuildResourceModule({
      .data = {{"_TABLE_", table}, {"Another", "x"}, {"_TABLE_2", "y"}},
      .strings = {{15, "last of a block"}, {53004, "größer als"}, {53007, "equals"}},
  });
  ResourceModule module;
  ASSERT_EQ(module.Load(folder.Write("resources.dll", bytes)), Error::kOk);

  EXPECT_EQ(AsText(module.FindData("_table_").value()), table);
  EXPECT_EQ(AsText(module.FindData("ANOTHER").value()), "x");
  // Two stored names begin with "_TABLE", but a lookup needs the whole name.
  EXPECT_FALSE(module.FindData("_TABLE"));
  EXPECT_EQ(module.FindString(15), "last of a block");
  EXPECT_EQ(module.FindString(53004), "größer als");
  EXPECT_EQ(module.FindString(53007), "equals");
  // Strings are stored in blocks of 16. Number 16 starts the block after 15, 53005 is an empty
  // place between two filled ones, and 65536 + 15 would wrongly find 15 if it were cut to 16 bits.
  for (const uint32_t id : {16U, 53005U, 65536U + 15}) EXPECT_EQ(module.FindString(id), std::nullopt) << id;
}

TEST(ResourceModuleTest, RefusesWhatIsNoModule) {
  const test::TempFolder folder;
  ResourceModule module;
  EXPECT_NE(module.Load(folder.Path("missing.dll")), Error::kOk);
  EXPECT_NE(module.Load(folder.Write("text.dll", std::string(1000, 'x'))), Error::kOk);
  EXPECT_FALSE(module.FindData("_TABLE_"));
}

}  // namespace
}  // namespace zrbond::platform
