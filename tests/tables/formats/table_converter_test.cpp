#include "tables/formats/table_converter.h"

#include <gmock/gmock.h>

#include "support/environment.h"
#include "support/temp_folder.h"
#include "tables/formats/read_fixture.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/table_snapshot.h"
#include "tables/formats/working_table.h"
#include "tables/formats/write_tables.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Format {
  int type;
  const char* extension;
  Carried carried;
};
constexpr Format kReadAndWritten[] = {
    {24, ".ztb", Carried::kEverything}, {8, ".txt", Carried::kText4},  {7, ".txt", Carried::kText3},
    {6, ".txt", Carried::kText2},       {10, ".rc2", Carried::kText4}, {9, ".rc2", Carried::kText3},
    {20, ".ztr", Carried::kText4},      {23, ".xml", Carried::kXml},
};

// Works in a folder of its own, which is also the current one (where the XML writer looks for its definition), and
// sees every temporary file that the conversions make.
class ConvertTableTest : public testing::Test {
 protected:
  ConvertTableTest() { folder_.Write("system.dtd", ReadFileText(BuiltFile("system.dtd"))); }

  // The tables of a file of table text, as a binary tables file.
  std::string AsBinary(const std::string& text_path, const std::string& name) {
    const std::string binary = folder_.Path(name + ".ztb");
    EXPECT_TRUE(ConvertTable(text_path, binary, TableFileType::kText4, TableFileType::kBinary5));
    return binary;
  }

  TempFolder folder_;
  TempFolder temporary_;
  ScopedTemporaryFolder temporary_scope_{temporary_.path()};
  ScopedCurrentFolder current_{folder_.path()};
};

TEST_F(ConvertTableTest, SampleTablesKeepWhatEachFormatCarries) {
  const std::pair<std::string, std::string> sources[] = {
      {"desk", BuiltFile("connectors/desk.txt")},
      {"phone", BuiltFile("connectors/phone.txt")},
      {"tablet", BuiltFile("connectors/tablet.txt")},
      // With a field map and a character map. A system may only name character maps that the tables have.
      {"full", folder_.Write("full.txt", Replaced(FullTableText(), ",5,6,2\r\n", ",5,0,2\r\n"))},
  };
  for (const auto& [name, text] : sources) {
    const std::string binary = AsBinary(text, name);
    const TableSnapshot original = ReadSnapshot(binary, 24);
    ASSERT_FALSE(original.systems.empty()) << name;
    for (const Format& format : kReadAndWritten) {
      const std::string target = folder_.Path(name + "_" + std::to_string(format.type) + format.extension);
      const auto source_type = static_cast<TableFileType>(format.type);
      ASSERT_TRUE(ConvertTable(binary, target, TableFileType::kBinary5, source_type)) << name << " to " << format.type;
      const TableSnapshot back = ReadSnapshot(target, format.type);
      EXPECT_EQ(Difference(Kept(original, format.carried), Kept(back, format.carried)), "")
          << name << " through " << format.type;

      // And the same from the format straight into another one.
      const std::string again = folder_.Path(name + "_again_" + std::to_string(format.type) + ".ztb");
      ASSERT_TRUE(ConvertTable(target, again, source_type, TableFileType::kBinary5));
      EXPECT_EQ(Difference(Kept(original, format.carried), Kept(ReadSnapshot(again, 24), format.carried)), "");
    }
  }
  EXPECT_THAT(temporary_.List(), IsEmpty());
}

TEST_F(ConvertTableTest, SplitFormOfVersion3IsWrittenWithoutTableName) {
  const std::string binary = AsBinary(BuiltFile("connectors/desk.txt"), "desk");
  ASSERT_TRUE(ConvertTable(binary, folder_.Path("desk3.ztr"), TableFileType::kBinary5, TableFileType::kSplit3));
  const std::string body = folder_.Read("desk3.ztf");
  EXPECT_TRUE(body.starts_with("_VORQ_ZTB_TABLE_ RCDATA BEGIN\r\n"));
  EXPECT_THAT(body, testing::HasSubstr(R"("SYSTEM=2,1,1,""LOCALIZED_SYSTEM_NAME_2"",zrsdk,)"));
  EXPECT_THAT(body, testing::Not(testing::HasSubstr("_VORQ_ZTB_ENABLED_PRODUCTS_")));
  EXPECT_THAT(folder_.Read("desk3.ztr"),
              testing::HasSubstr("    LOCALIZED_SYSTEM_NAME_2" + std::string(37, ' ') + " \"Desk\"\r\n"));
  EXPECT_THAT(temporary_.List(), IsEmpty());
}

TEST_F(ConvertTableTest, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
  const std::string binary = AsBinary(BuiltFile("connectors/desk.txt"), "desk");
  for (const Format& format : kReadAndWritten) {
    const std::string target = folder_.Path("missing folder/table" + std::string(format.extension));
    std::vector<std::string> errors;
    const TableLogFn log = [&errors](int level, const char* text) {
      if (level == kTableLogError) errors.emplace_back(text);
    };
    EXPECT_FALSE(
        ConvertTable(binary, target, TableFileType::kBinary5, static_cast<TableFileType>(format.type), nullptr, log))
        << format.type;
    EXPECT_THAT(errors, testing::Not(IsEmpty())) << format.type;
    EXPECT_THAT(temporary_.List(), IsEmpty()) << format.type;
  }
  EXPECT_FALSE(ConvertTable(folder_.Path("missing.txt"), folder_.Path("out.ztb"), TableFileType::kText4,
                            TableFileType::kBinary5));
  EXPECT_THAT(temporary_.List(), IsEmpty());
}

TEST_F(ConvertTableTest, ReadOnlySplitFormIsConverted) {
  const std::string binary = AsBinary(BuiltFile("connectors/phone.txt"), "phone");
  const std::string list = folder_.Path("phone.ztr");
  ASSERT_TRUE(ConvertTable(binary, list, TableFileType::kBinary5, TableFileType::kSplit4));
  ASSERT_EQ(platform::SetReadOnly(list, true), platform::Error::kOk);

  WorkingTable working;
  ASSERT_EQ(working.Create(), kTableOk);
  ASSERT_EQ(working.Open(), kTableOk);
  EXPECT_EQ(ReadTableFile(working.tables(), list, TableFileType::kSplit4, nullptr), kSplitFormReadOnly);
  EXPECT_TRUE(ConvertTable(list, folder_.Path("back.ztb"), TableFileType::kSplit4, TableFileType::kBinary5));
  EXPECT_EQ(Difference(ReadSnapshot(binary, 24), ReadSnapshot(folder_.Path("back.ztb"), 24)), "");
  EXPECT_EQ(platform::SetReadOnly(list, false), platform::Error::kOk);
}

TEST_F(ConvertTableTest, RefusesTypesThatItCannotWrite) {
  WorkingTable working;
  ASSERT_EQ(working.Create(), kTableOk);
  ASSERT_EQ(working.Open(), kTableOk);
  const std::string target = folder_.Path("out");
  const struct {
    int type;
    TableError result;
    std::string message;
  } cases[] = {
      {2, kTableVersionNotSupported, "Output to Version 2 Binary table file not supported (filename " + target + " )"},
      {4, kTableVersionNotSupported, "Output to Version 4 Binary table file not supported (filename " + target + " )"},
      {11, kTableTypeNotAccepted,
       "\nOutput to Version 3 Binary (Resource) file not supported (filename " + target + " )"},
      {12, kTableTypeNotAccepted,
       "\nOutput to Version 4 Binary (Resource) file not supported (filename " + target + " )"},
      {13, kTableTypeNotAccepted, "\nError: Modifier file " + target + " wound up in Write file request. "},
      {5, kTableTypeNotAccepted, "\nInternal Error: unrecognized filetype attempting to write file " + target},
      {25, kTableTypeNotAccepted, "\nInternal Error: unrecognized filetype attempting to write file " + target},
  };
  for (const auto& [type, result, message] : cases) {
    std::vector<std::string> reports;
    const TableLogFn log = [&reports](int, const char* text) { reports.emplace_back(text); };
    EXPECT_EQ(WriteTableFile(working.tables(), target, working.path(), static_cast<TableFileType>(type), "", log),
              result);
    EXPECT_THAT(reports, ElementsAre(message));
  }
  EXPECT_FALSE(folder_.Has("out"));
}

TEST(ConverterLog, PrintsTextsAboveLevel50) {
  testing::internal::CaptureStderr();
  ConverterLog(50, "detail");
  ConverterLog(51, "progress");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "progress\n");
}

}  // namespace
}  // namespace zrbond::test
