#include "tables/formats/split/split_form.h"

#include <gmock/gmock.h>

#include "platform/paths.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "tables/formats/table_converter.h"
#include "tables/formats/table_snapshot.h"

namespace zrbond::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// A body as the RC2 writer makes it, the string list that splitting it gives, and the body with keys.
constexpr std::string_view kBody =
    "_VORQ_ZTB_TABLE_ RCDATA BEGIN\r\n"
    "\"SYSTEM=2,1,1,\"\"Calendar\"\",zrsdk,,0\\r\\n\",\r\n"
    "\"SECTION=3,4,\"\"To-dos\"\",todos,1\\r\\n\",\r\n"
    "\"APP=2\\r\\n\",\r\n"
    "\"SECID=3\\r\\n\",\r\n"
    "\"SECTYPE=4\\r\\n\",\r\n"
    "\"FIELD=1,\"\"Due\"\",\"\"Due date\"\",7,D,8,0,,,0X0,-1,19020\\r\\n\",\r\n"
    "\"FIELD=2,\"\"_UniqueID\"\",\"\"_UniqueID\"\",1,A,64,0,,,0X1200000,-1,19120\\r\\n\",\r\n"
    "\"FIELD=3,\"\"Start-time\"\",\"\"C:\\\\Start\"\",1,T,4,0,,,0X0,-1,19030\\r\\n\",\r\n"
    "\"FIELD=4,\"\"Start time\"\",\"\"Other\"\",1,T,4,0,,,0X0,-1,19031\\r\\n\",\r\n"
    "\"FIELD=5,\"\"Say\"\",\"\"\"\"Hi\"\"\"\",1,A,4,0,,,0X0,-1,19032\\r\\n\",\r\n"
    "0,\r\nEND\r\n";

std::string Padded(std::string key) {
  key.resize(60, ' ');
  return key;
}

std::pair<std::string, std::string> Split(std::string_view body) {
  split_form::Separator separator;
  std::string separated;
  std::string string_list;
  while (!body.empty()) {
    const size_t end = body.find('\n') + 1;
    separated += separator.Separate(body.substr(0, end), &string_list);
    body.remove_prefix(end);
  }
  return {separated, string_list};
}

std::string Combine(std::string_view body, const std::string& string_list) {
  split_form::Combiner combiner;
  combiner.ReadStrings(string_list);
  std::string combined;
  while (!body.empty()) {
    const size_t end = body.find('\n') + 1;
    combined += combiner.Combine(body.substr(0, end));
    body.remove_prefix(end);
  }
  return combined;
}

TEST(SplitForm, NamesBecomeKeysAndComeBack) {
  testing::internal::CaptureStderr();
  const auto [body, string_list] = Split(kBody);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(string_list, "    " + Padded("LOCALIZED_SYSTEM_NAME_2") + " \"Calendar\"\r\n" + "    " +
                             Padded("LOCALIZED_2_SECTION_NAME_TODO_3") + " \"To-dos\"\r\n" + "    " +
                             Padded("LOCALIZED_2_TODO_3_DUE7_FLD_NAME") + " \"Due date\"\r\n" + "    " +
                             Padded("LOCALIZED_2_TODO_3_START_TIME1_FLD_NAME") + " \"C:\\\\Start\"\r\n");
  EXPECT_THAT(body, HasSubstr("\"SYSTEM=2,1,1,\"\"LOCALIZED_SYSTEM_NAME_2\"\",zrsdk,,0\\r\\n\",\r\n"));
  EXPECT_THAT(body, HasSubstr("\"FIELD=1,\"\"Due\"\",\"\"LOCALIZED_2_TODO_3_DUE7_FLD_NAME\"\",7,D,"));
  // A key that another name has taken, a name of its own that begins with "_", and a name that holds a quote stay.
  for (const int field : {2, 4, 5}) {
    const std::string line = "\"FIELD=" + std::to_string(field) + ",";
    const size_t start = kBody.find(line);
    EXPECT_THAT(body, HasSubstr(kBody.substr(start, kBody.find('\n', start) - start))) << field;
  }
  EXPECT_EQ(Combine(body, string_list), kBody);
}

TEST(SplitForm, CombiningTakesWhatTheStringListGives) {
  const std::string string_list =
      "  LOCALIZED_SYSTEM_NAME_2 \"Kalender\"\r\n"
      "LOCALIZED_2_TODO_3_DUE7_FLD_NAME\t\"@IGNORE_LOCAL@\"\r\n"
      "LOCALIZED_2_SECTION_NAME_TODO_3 \"@IGNORE_LOCAL@\"\r\n"
      "LOCALIZED_SYSTEM_NAME_2 \"Second\"\r\n"
      "LOCALIZED_9 \"\"\r\n"
      "\r\n"
      "LOCALIZED_SYSTEM_NAME_3 \"After the end\"\r\n";
  const std::string body =
      "\"SYSTEM=2,1,1,\"\"LOCALIZED_SYSTEM_NAME_2\"\",zrsdk\\r\\n\",\r\n"
      "\"SYSTEM=3,1,1,\"\"LOCALIZED_SYSTEM_NAME_3\"\",zrsdk\\r\\n\",\r\n"
      "\"SECTION=3,4,\"\"LOCALIZED_2_SECTION_NAME_TODO_3\"\",todos\\r\\n\",\r\n"
      "\"FIELD=1,\"\"Due\"\",\"\"LOCALIZED_2_TODO_3_DUE7_FLD_NAME\"\",7,D,8,0,,,0X40,-1,1\\r\\n\",\r\n"
      "\"FIELD=2,\"\"Due\"\",\"\"LOCALIZED_9\"\",8,D,8,0,,,0X0,-1,1\\r\\n\",\r\n";
  testing::internal::CaptureStderr();
  const std::string combined = Combine(body, string_list);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(combined,
            "\"SYSTEM=2,1,1,\"\"Kalender\"\",zrsdk\\r\\n\",\r\n"
            "\"SYSTEM=3,1,1,\"\"LOCALIZED_SYSTEM_NAME_3\"\",zrsdk\\r\\n\",\r\n"
            "\"SECTION=3,4,\"\"@IGNORE_LOCAL@\"\",todos\\r\\n\",\r\n"
            "\"FIELD=1,\"\"Due\"\",\"\"@IGNORE_LOCAL@\"\",7,D,8,0,,,0X1200000,-1,1\\r\\n\",\r\n"
            "\"FIELD=2,\"\"Due\"\",\"\"LOCALIZED_9\"\",8,D,8,0,,,0X0,-1,1\\r\\n\",\r\n");
  EXPECT_THAT(printed, HasSubstr("WARNING: LOCALIZED_9 \"\"\r\n"));
  EXPECT_THAT(printed, HasSubstr("Found unexpected characters in ReadResourceFile; assuming end-of-file.\n"));
}

TEST(SplitForm, BodyLiesWhereTheFolderOfTheStringListHoldsRc) {
  const std::string root = platform::AbsolutePath("tables");
  const auto in = [&root](std::string_view folder, std::string_view name) {
    return platform::JoinPath(folder.empty() ? root : platform::JoinPath(root, folder), name);
  };
  EXPECT_EQ(SplitBodyPath(in("rc.1033", "conn.ztr")), in("", "conn.ztf"));
  EXPECT_EQ(SplitBodyPath(in("", "conn.ztr")), in("", "conn.ztf"));
  // A plain test of the folder's text, which stored pairs rely on.
  EXPECT_EQ(SplitBodyPath(in("src.old", "conn.ztr")), in("", "sconn.ztf"));
}

TEST(SplitForm, TranslatedStringListCombinesWithTheBodyAbove) {
  const TempFolder folder;
  const TempFolder temporary;
  const ScopedTemporaryFolder temporary_scope(temporary.path());
  const std::string binary = folder.Path("desk.ztb");
  ASSERT_TRUE(ConvertTable(BuiltFile("connectors/desk.txt"), binary, TableFileType::kText4, TableFileType::kBinary5));
  const std::string name = "Tisch";
  ASSERT_TRUE(ConvertTable(binary, folder.Path("desk.ztr"), TableFileType::kBinary5, TableFileType::kSplit4, &name));
  EXPECT_TRUE(folder.Read("desk.ztf").starts_with("_VORQ_ZTB_TABLE_TISCH RCDATA BEGIN\r\n"));

  std::string translated = folder.Read("desk.ztr");
  translated.replace(translated.find("\"Desk\""), 6, "\"Schreibtisch\"");
  const std::string list = folder.Write("rc.de/desk.ztr", translated);
  ASSERT_TRUE(ConvertTable(list, folder.Path("back.rc2"), TableFileType::kSplit4, TableFileType::kResourceScript4));
  const std::string back = folder.Read("back.rc2");
  EXPECT_TRUE(back.starts_with("_VORQ_ZTB_TABLE_TISCH RCDATA BEGIN\r\n"));
  EXPECT_THAT(back, HasSubstr("\"SYSTEM=2,1,1,\"\"Schreibtisch\"\",zrsdk,"));
  EXPECT_THAT(back, HasSubstr("\"\"First Name\"\""));
  EXPECT_THAT(temporary.List(), IsEmpty());

  {
    platform::TemporaryFile tables;  // the caller's
    EXPECT_EQ(CombineZtr(folder.Path("missing.ztr"), nullptr, &tables), kSplitFormFailed);
  }
  EXPECT_THAT(temporary.List(), IsEmpty());
}

}  // namespace
}  // namespace zrbond::test
