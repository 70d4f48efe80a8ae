#include <gmock/gmock.h>
#include <unistd.h>

#include "support/environment.h"
#include "support/posix/file_size_limit.h"
#include "tables/formats/read_fixture.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/table_converter.h"
#include "tables/formats/writers/rc2_writer.h"
#include "tables/formats/writers/table_text_writer.h"
#include "tables/formats/xml/xml_tables.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::IsEmpty;

// A disk that fills up after a few bytes of any file. Each writer must say so, rather than leave a part of its file
// behind as if it were done.
class FullDiskWrites : public ReadFixture {
 protected:
  FullDiskWrites() {
    folder_.Write("system.dtd", ReadFileText(BuiltFile("system.dtd")));
    EXPECT_EQ(Read(FullTableText()), kTableOk);
  }

  std::vector<std::string> reports_;
  TableLogFn log_ = [this](int level, const char* text) {
    if (level == kTableLogError) reports_.emplace_back(text);
  };
  TempFolder temporary_;
  ScopedTemporaryFolder temporary_scope_{temporary_.path()};
  ScopedCurrentFolder current_{folder_.path()};
};

TEST_F(FullDiskWrites, EveryWriterReportsTheFailure) {
  constexpr size_t kRoom = 100;
  const ScopedFileSizeLimit full_disk(kRoom);
  const std::string text = folder_.Path("out.txt");
  EXPECT_EQ(WriteTextTable(tables(), text, 4, log_), kTableIoFailed);
  EXPECT_THAT(reports_, Contains("Failure writing target file " + text));

  EXPECT_EQ(WriteRc2Table(tables(), folder_.Path("out.rc2"), 4, "", log_), kRc2WriteFailed);
  EXPECT_THAT(reports_, Contains("Failure to convert from Txt to Rc2, error= 4006"));
  EXPECT_THAT(reports_, Contains("Processing aborted due to error code 4006"));

  const std::string xml = folder_.Path("out.xml");
  EXPECT_EQ(WriteXmlTable(tables(), xml, log_), kTableBadHeader);
  EXPECT_THAT(reports_, Contains("Failure writing target XML file " + xml));
}

// Either file of the split form may be the one that cannot be written; its temporary files go all the same.
TEST_F(FullDiskWrites, SplitFormThatCannotBeWrittenFails) {
  const std::string tables_file = folder_.Path("tables.ztb");
  ASSERT_TRUE(
      ConvertTable(BuiltFile("connectors/desk.txt"), tables_file, TableFileType::kText4, TableFileType::kBinary5));
  const struct {
    const char* string_list;
    const char* full;
  } cases[] = {{"body.ztr", "body.ztf"}, {"list.ztr", "list.ztr"}};
  for (const auto& [string_list, full] : cases) {
    ASSERT_EQ(symlink("/dev/full", folder_.Path(full).c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SplitZtr(4, tables_file, folder_.Path(string_list), nullptr), kSplitFormFailed) << full;
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Error opening " + folder_.Path(full)));
    EXPECT_THAT(temporary_.List(), IsEmpty()) << full;
  }
}

}  // namespace
}  // namespace zrbond::test
