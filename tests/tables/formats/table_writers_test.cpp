#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>

#include "support/environment.h"
#include "tables/formats/read_fixture.h"
#include "tables/formats/table_snapshot.h"
#include "tables/formats/writers/rc2_writer.h"
#include "tables/formats/writers/table_text_writer.h"
#include "tables/table_operations.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

class TableWriters : public ReadFixture {
 protected:
  std::string WriteText(int version, TableError expected_result = kTableOk) {
    const std::string path = folder_.Path("out" + std::to_string(version) + ".txt");
    EXPECT_EQ(WriteTextTable(tables(), path, version, nullptr), expected_result);
    return folder_.Has(FileNameOf(path)) ? ReadFileText(path) : std::string();
  }

  static std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }
};

TEST_F(TableWriters, VersionsWriteWhatTheirReadersRead) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  const std::string system = R"(SYSTEM=7,1,5,"Planner",PLAN,extra,3,1,2,C:\apps\plan,11,PL,7,,0X80000002,5,6,2)";
  const std::string field = R"(FIELD=1,"Who","Last^ First",1,A,70000,13,pre,text,0X80,-1)";
  const std::string section =
      "SECTION=1,3,\"Cards\",CARD,3,before,x,0X802,4,after,99,"
      "{01020304-0506-0708-090A-0B0C0D0E0F10}";

  const std::vector<std::string> v2 = Lines(WriteText(2));
  EXPECT_THAT(v2, Contains(system));
  EXPECT_THAT(v2, Contains(section));
  EXPECT_THAT(v2, Contains(field));
  EXPECT_THAT(v2, Not(Contains(HasSubstr("SECID="))));
  EXPECT_THAT(v2, Not(Contains(HasSubstr("SYSTEMEX"))));
  EXPECT_THAT(v2, Not(Contains("TYPE=TABLE")));
  EXPECT_THAT(v2, Contains("MAP=0,2,1"));
  EXPECT_THAT(v2, Contains("CHARMAP=5,Reversed,0X11,256"));
  EXPECT_THAT(v2, Contains("COL=a,5f,5e,5d,5c,5b,5a,59,58,57,56,55,54,53,52,51,50"));
  EXPECT_EQ(v2.front(), "# ZRTB file name:  " + folder_.Path("out2.txt"));
  EXPECT_EQ(v2.back(), "# Processing completed successfully");

  const std::vector<std::string> v3 = Lines(WriteText(3));
  EXPECT_THAT(v3, Contains("SECID=2"));
  EXPECT_THAT(v3, Contains(field + ",21010"));
  EXPECT_THAT(v3, Not(Contains(HasSubstr("SYSTEMEX"))));

  const std::vector<std::string> v4 = Lines(WriteText(4));
  EXPECT_THAT(v4, Contains("SYSTEMEX1=8,0X1,0X2,0X3,0X4,0X5,0X6,0X7,0Xffffffff"));
  EXPECT_THAT(v4, Contains("SYSTEMEX2=-2,21,22,23,70000,{connector},{companion}"));
  EXPECT_THAT(v4, Contains("SYSTEMEX3=one,two,three,four,five"));
  EXPECT_THAT(v4, Contains("PRODUCTID=4000000000"));
  EXPECT_THAT(v4, Contains("BUNDLEDFLAG=-1"));
  EXPECT_THAT(v4, Contains("ENABLEDPRODUCTS=8L,0X1L,0X2L,0X3L,0X4L,0X5L,0X6L,0X7L,0XffffffffL"));

  // Each reads back as it was.
  const TableSnapshot original = TakeSnapshot(tables());
  const struct {
    int version;
    TableFileType type;
    Carried carried;
  } versions[] = {{2, TableFileType::kText2, Carried::kText2},
                  {3, TableFileType::kText3, Carried::kText3},
                  {4, TableFileType::kText4, Carried::kText4}};
  for (const auto& [version, type, carried] : versions) {
    EXPECT_EQ(
        Difference(Kept(original, carried),
                   Kept(ReadSnapshot(folder_.Path("out" + std::to_string(version) + ".txt"), static_cast<int>(type)),
                        carried)),
        "")
        << version;
  }
}

TEST_F(TableWriters, TextsGoOutInTheCodePage) {
  const ScopedCodePage western(kWesternCodePage);
  ASSERT_EQ(Read(Replaced(FullTableText(), "\"Planner\"", "\"Caf\xE9\"")), kTableOk);
  System system;
  ASSERT_EQ(ZRTBReadSystem(tables(), 7, &system), kTableOk);
  ASSERT_STREQ(system.head.SysName, "Café");
  // Text that is no UTF-8 is written as it is stored.
  SetFixedText(system.head.AppLoc, "C:\\\xE9t\xE9");
  ASSERT_EQ(ZRTBWriteSystem(tables(), 7, system), kTableOk);

  const std::string text = WriteText(4);
  EXPECT_THAT(text, HasSubstr("SYSTEM=7,1,5,\"Caf\xE9\",PLAN,extra,3,1,2,C:\\\xE9t\xE9,"));
  StartOver();
  ASSERT_EQ(ReadPath(folder_.Path("out4.txt"), TableFileType::kText4), kTableOk);
  ASSERT_EQ(ZRTBReadSystem(tables(), 7, &system), kTableOk);
  EXPECT_STREQ(system.head.SysName, "Café");
}

// Texts that table text cannot hold, put in through the tables.
void EditSystem(TableDatabase& tables, void (*edit)(System*)) {
  System system;
  ASSERT_EQ(ZRTBReadSystem(tables, 7, &system), kTableOk);
  edit(&system);
  ASSERT_EQ(ZRTBWriteSystem(tables, 7, system), kTableOk);
}

void EditFieldList(TableDatabase& tables, void (*edit)(FieldList*)) {
  FieldList list;
  ASSERT_EQ(ZRTBReadFieldList(tables, 9, &list), kTableOk);
  edit(&list);
  ASSERT_EQ(ZRTBWriteFieldList(tables, 9, list), kTableOk);
}

void EditMapName(TableDatabase& tables, const char* name) {
  MapConfigRecord config{};
  FieldMap map;
  ASSERT_EQ(ZRTBReadFieldMap(tables, 3, &config, &map), kTableOk);
  SetFixedText(map.head.name, name);
  ASSERT_EQ(ZRTBWriteFieldMap(tables, 3, &config, &map), kTableOk);
}

void EditCharMapName(TableDatabase& tables, const char* name) {
  CharMapRecord map{};
  ASSERT_EQ(ZRTBReadCharMap(tables, 5, &map), kTableOk);
  SetFixedText(map.name, name);
  ASSERT_EQ(ZRTBDeleteCharMap(tables, 5), kTableOk);
  ASSERT_EQ(ZRTBAddCharMap(tables, 5, &map), kTableOk);
}

TEST_F(TableWriters, TextThatWouldBreakItsLineFailsTheBlock) {
  const struct {
    std::string error_line;  // empty: written
    std::function<void(TableDatabase&)> edit;
  } cases[] = {
      {"## Error 56 logging system records",
       [](TableDatabase& t) { EditSystem(t, [](System* s) { SetFixedText(s->sections[0].Code, "CA,RD"); }); }},
      {"## Error 56 logging system records",
       [](TableDatabase& t) { EditSystem(t, [](System* s) { SetFixedText(s->head.IConnectorCLSID, "{a,b}"); }); }},
      {"## Error 56 logging system records",
       [](TableDatabase& t) { EditSystem(t, [](System* s) { SetFixedText(s->head.SysName, "Plan\r\nner"); }); }},
      {"## Error 56 logging system records",
       [](TableDatabase& t) { EditSystem(t, [](System* s) { s->sections[0].extra_character = ','; }); }},
      {"", [](TableDatabase& t) { EditSystem(t, [](System* s) { s->sections[0].extra_character = 0x80; }); }},
      {"## Error 56 logging field list records",
       [](TableDatabase& t) { EditFieldList(t, [](FieldList* l) { l->fields[1].Type = 0; }); }},
      {"## Error 56 logging field list records",
       [](TableDatabase& t) { EditFieldList(t, [](FieldList* l) { SetFixedText(l->fields[0].Prefix, "p,q"); }); }},
      {"## Error 56 logging field list records",
       [](TableDatabase& t) { EditFieldList(t, [](FieldList* l) { SetFixedText(l->head.NAME, "two\nlines"); }); }},
      {"", [](TableDatabase& t) { EditFieldList(t, [](FieldList* l) { SetFixedText(l->fields[0].Name, "A,B"); }); }},
      {"", [](TableDatabase& t) { EditMapName(t, "Cards, more"); }},
      {"## Error 56 logging map/config records", [](TableDatabase& t) { EditMapName(t, "Cards\r"); }},
      {"## Error 56 logging CharMap records", [](TableDatabase& t) { EditCharMapName(t, "Re,versed"); }},
  };
  for (const auto& [error_line, edit] : cases) {
    StartOver();
    ASSERT_EQ(Read(FullTableText()), kTableOk);
    edit(tables());
    const std::vector<std::string> lines = Lines(WriteText(4, error_line.empty() ? kTableOk : kTableBadText));
    if (error_line.empty()) {
      EXPECT_EQ(lines.back(), "# Processing completed successfully");
    } else {
      EXPECT_EQ(lines.back(), error_line);
    }
  }
  StartOver();
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  EditFieldList(tables(), [](FieldList* l) { SetFixedText(l->fields[0].Name, "A,B"); });
  EXPECT_THAT(Lines(WriteText(4)), Contains(R"(FIELD=1,"Day","A^B",1,D,8,0,,,0X0,0,21460)"));
}

TEST_F(TableWriters, MapsThatShareARecordAreWrittenUnderTheirOwnKeys) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  MapConfigRecord config{};
  ASSERT_EQ(ZRTBReadFieldMap(tables(), 3, &config, static_cast<FieldMap*>(nullptr)), kTableOk);
  config.map_id = 8;
  config.config_id = 3;
  ASSERT_EQ(ZRTBAddFieldMap(tables(), 8, &config, nullptr), kTableOk);

  const std::vector<std::string> lines = Lines(WriteText(4));
  EXPECT_THAT(lines, Contains("MAPID=3"));
  EXPECT_THAT(lines, Contains("MAPID=8"));
  EXPECT_THAT(lines, Contains("## Warning -- Map Key= 8 MapID= 8 ConfigID= 3"));
  EXPECT_THAT(lines, Contains("# Map Planner Cards to Planner More cards"));

  StartOver();
  ASSERT_EQ(ReadPath(folder_.Path("out4.txt"), TableFileType::kText4), kTableOk);
  FieldMap copy;
  ASSERT_EQ(ZRTBReadFieldMap(tables(), 8, nullptr, &copy), kTableOk);
  EXPECT_EQ(copy.entries, (std::vector<uint16_t>{kUnmapped, 1, 0}));
}

TEST_F(TableWriters, FileThatCannotBeCreatedIsReported) {
  std::vector<std::string> reports;
  const TableLogFn log = [&reports](int, const char* text) { reports.emplace_back(text); };
  const std::string path = folder_.Path("missing/out.txt");
  EXPECT_EQ(WriteTextTable(tables(), path, 4, log), kTableNotCreated);
  EXPECT_THAT(reports, Contains("Unable to open file " + path));
  EXPECT_EQ(WriteRc2Table(tables(), path, 4, "", log), kRc2WriteFailed);
  EXPECT_THAT(reports, Contains("Processing aborted due to error code -1"));
}

TEST(WrapTextAsRc2, QuotesEachLineAndAddsTheEnabledProducts) {
  const std::string text = "# a comment\r\n\r\n  TYPE=SYSTEM\r\nNAME=\"A\" \\B\\\r\nENABLEDPRODUCTS=8L,0X1L\r\n";
  const std::string body =
      "_VORQ_ZTB_TABLE_ABC RCDATA BEGIN\r\n// a comment\r\n  \"TYPE=SYSTEM\\r\\n\",\r\n"
      "\"NAME=\"\"A\"\" \\\\B\\\\\\r\\n\",\r\n\"ENABLEDPRODUCTS=8L,0X1L\\r\\n\",\r\n0,\r\nEND\r\n";
  EXPECT_EQ(WrapTextAsRc2(text, "abc", 3), body);
  EXPECT_EQ(WrapTextAsRc2(text, "abc", 4),
            body + "_VORQ_ZTB_ENABLED_PRODUCTS_ABC RCDATA BEGIN\r\n8L,0X1L\r\n0,0,0,0\r\nEND\r\n");
  EXPECT_THAT(WrapTextAsRc2("A=1\r\n", "", 4), HasSubstr("_VORQ_ZTB_ENABLED_PRODUCTS_ RCDATA BEGIN\r\n0,0,0,0\r\n"));

  const std::string long_line = "MAP=" + std::string(1000, '1');
  EXPECT_THAT(WrapTextAsRc2(long_line + "\r\n", "", 3), HasSubstr("\"" + long_line + "\\r\\n\",\r\n"));
}

TEST_F(TableWriters, ResourceScriptReadsBackWithItsName) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  const TableSnapshot original = TakeSnapshot(tables());
  const std::string path = folder_.Path("table.rc2");
  ASSERT_EQ(WriteRc2Table(tables(), path, 4, "Planner", nullptr), kTableOk);
  EXPECT_TRUE(ReadFileText(path).starts_with("_VORQ_ZTB_TABLE_PLANNER RCDATA BEGIN\r\n"));
  StartOver();
  ASSERT_EQ(ReadPath(path, TableFileType::kResourceScript4), kTableOk);
  EXPECT_EQ(table_name_, "planner");
  EXPECT_EQ(Difference(Kept(original, Carried::kText4), Kept(TakeSnapshot(tables()), Carried::kText4)), "");
}

// A resource compiler takes the table block, and the module that it goes into reads as a connector's.
TEST_F(TableWriters, ResourceCompilerAcceptsTheTableBlock) {
  if (kOnWindows || std::system("command -v i686-w64-mingw32-windres >/dev/null && "
                                "command -v i686-w64-mingw32-gcc >/dev/null") != 0) {
    GTEST_SKIP() << "needs the MinGW-w64 resource compiler and linker";
  }
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  const TableSnapshot original = TakeSnapshot(tables());
  const std::string script = folder_.Path("table.rc2");
  ASSERT_EQ(WriteRc2Table(tables(), script, 4, "", nullptr), kTableOk);
  // The block of enabled products holds 32-bit numbers in a form that the compiler refuses.
  const std::string text = ReadFileText(script);
  WriteFileText(script, text.substr(0, text.find("END\r\n") + 5));

  const std::string object = folder_.Path("table.o");
  const std::string module = folder_.Path("table.dll");
  const std::string commands = "i686-w64-mingw32-windres -O coff -i '" + script + "' -o '" + object +
                               "' && i686-w64-mingw32-gcc -shared -nostdlib -o '" + module + "' '" + object + "'";
  ASSERT_EQ(std::system(commands.c_str()), 0);
  StartOver();
  ASSERT_EQ(ReadPath(module, TableFileType::kModule4), kTableOk);
  EXPECT_EQ(Difference(Kept(original, Carried::kText4), Kept(TakeSnapshot(tables()), Carried::kText4)), "");
}

}  // namespace
}  // namespace zrbond::test
