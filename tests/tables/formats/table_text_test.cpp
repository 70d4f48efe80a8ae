#include <gmock/gmock.h>

#include "support/environment.h"
#include "tables/formats/read_fixture.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::_;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using TableText = ReadFixture;

// The full text with one part changed.
struct Edit {
  std::string part;
  std::string replacement;
  std::string message;

  std::string Text() const { return Replaced(FullTableText(), part, replacement); }
};

std::string WithoutExtensionLines(std::string text) {
  for (const char* key : {"SYSTEMEX1", "SYSTEMEX2", "SYSTEMEX3"}) text = Replaced(text, key, "#");
  return text;
}

TEST_F(TableText, StoresEveryValueOfASystem) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);

  const System expected = {.head = {.SysClass = 1,
                                    .SysID = 7,
                                    .SysType = 5,
                                    .AccessType = 7,
                                    .SysName = "Planner",
                                    .SystemCode = "PL",
                                    .XlateName = "PLAN",
                                    .AppLoc = R"(C:\apps\plan)",
                                    .ReconcileOpt = 3,
                                    .ApptRange = 1,
                                    .TodoRange = 2,
                                    .extra_number = 11,
                                    .char_map_ids = {5, 6},
                                    .SysAttrib = 0x80000002,
                                    .SysAttribEx = 0,
                                    .section_count = 2,
                                    .SectionType = {},
                                    .nIDofSavedCopy = -2,
                                    .extra_name = "extra",
                                    .nTBD1 = 21,
                                    .nTBD2 = 22,
                                    .nTBD3 = 23,
                                    .nTBD4 = 70000,
                                    .ProductFlag = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF},
                                    .IConnectorCLSID = "{connector}",
                                    .ICompanionCLSID = "{companion}",
                                    .extra_text1 = "one",
                                    .extra_text2 = "two",
                                    .extra_text3 = "three",
                                    .extra_text4 = "four",
                                    .extra_text5 = "five"},
                           .sections = {{1,
                                         3,
                                         4,
                                         3,
                                         "before",
                                         "Cards",
                                         "CARD",
                                         "after",
                                         99,
                                         0x802,
                                         0,
                                         {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}},
                                         'x',
                                         {}},
                                        {2, 3, 0, 7, "", "More cards", "", "", 0, 0x2, 0, {}, 0, {}}}};
  EXPECT_EQ(RecordBytes(SystemOf(tables(), 7)), RecordBytes(expected));
}

TEST_F(TableText, StoresListsMapsAndHeaderValues) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);

  const FieldList list = {
      .head = {3, 7, 1, 3, "Cards, all of them", {}},
      .fields = {{"Last, First", 1, -1, "Who", 70000, 'A', 13, "pre", "text", 0, -1, 21010, 0x80, 0},
                 {"Last", 2, -1, "Who", 0, 'A', 0, "", "", 0, 0, 21020, 0, 0},
                 {"Born", 1, -1, "Born", 8, 'D', 0, "", "", 0, 0, 21460, 0, 0}}};
  EXPECT_EQ(RecordBytes(ListOf(tables(), 4)), RecordBytes(list));
  EXPECT_EQ(ZRTBGetFieldListMark(tables(), 4), '1');

  MapConfigRecord config{};
  FieldMap map;
  ASSERT_EQ(ZRTBReadFieldMap(tables(), 3, &config, &map), kTableOk);
  EXPECT_EQ(RecordBytes(map), RecordBytes(FieldMap{{4, 9, "Cards to more", 0x10}, {65535, 1, 0}}));
  EXPECT_EQ(ByteReader(BytesOf(config)).ReadArray<uint16_t>(10),
            (std::vector<uint16_t>{3, 3, 1, 7, 2, 7, 3, 65535, 0x82, 0}));

  CharMapRecord characters{};
  ASSERT_EQ(ZRTBReadCharMap(tables(), 5, &characters), kTableOk);
  EXPECT_STREQ(characters.name, "Reversed");
  EXPECT_EQ(+characters.flags, 0x11);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(+characters.table[code], 255 - code);

  EXPECT_EQ(ZRTBGetMainSystem(tables()), 7);
  EXPECT_EQ(ZRTBGetMainClass(tables()), 1);
  EXPECT_EQ(ZRTBGetProductId(tables()), 4000000000U);
  EXPECT_EQ(ZRTBGetBundledFlag(tables()), -1);
}

TEST_F(TableText, ReportsItsProgressByLevel) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);

  EXPECT_THAT(Reports(60),
              ElementsAre(_, "Number of system records: 1", "   System 7: Planner", "Number of Field list records: 2",
                          "Number of field map records: 1", "Number of character map records: 1"));
  EXPECT_THAT(Reports(40), ElementsAre("      Section 1: Cards", "      Section 2: More cards",
                                       "   Add Field LIST 4: Cards, all of them", "   Add Field LIST 9: More",
                                       "   Add field MAP 3", "   Add character Map: 5 Reversed"));
  EXPECT_THAT(Reports(20), ElementsAre("      Field 1: Last, First", _, _, _, "      Field 2: Name"));
  EXPECT_THAT(Reports(80), IsEmpty());
  EXPECT_THAT(Reports(100), IsEmpty());
}

class MalformedTableText : public ReadFixture {
 protected:
  void ExpectRefused(const std::string& reader, const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(edit.part + " -> " + edit.replacement);
      StartOver();
      EXPECT_EQ(Read(edit.Text()), kTableTextRefused);
      const std::string message = edit.message.starts_with('*') ? edit.message : "***ERROR: " + edit.message;
      EXPECT_THAT(Reports(100), ElementsAre(message, "***ERROR: Code = -1 from " + reader,
                                            "Processing aborted due to error code -1"));
    }
  }
};

TEST_F(MalformedTableText, System) {
  ExpectRefused("ZRTBUGetText3System", {{"SYSTEM=7,", "SYSTEMS=7,", "Expected SYSTEM record"},
                                        {"SYSTEM=7,", "SYSTEM 7,", "Expected SYSTEM record"},
                                        {"=7,1,5,", "=,1,5,", "Missing system ID"},
                                        {"=7,1,5,", "=65536,1,5,", "Invalid system ID"},
                                        {"=7,1,5,", "=7,-1,5,", "Invalid system class"},
                                        {"=7,1,5,", "=7,1,24,", "Invalid system type"},
                                        {"\"Planner\"", "", "Missing system name"},
                                        {"extra,3,1,2", "extra,,1,2", "Missing reconciliation option"},
                                        {"extra,3,1,2", "extra,9,1,2", "Invalid reconciliation option"},
                                        {"extra,3,1,2", "extra,8,3,2", "Invalid appointment range"},
                                        {"extra,3,1,2", "extra,8,,3", "Invalid to-do range"},
                                        {",PL,7,", ",,7,", "Missing section title"},
                                        {",PL,7,", ",PL,9,", "Invalid system access type"},
                                        {"0X80000002", "", "Missing system attributes"},
                                        {",5,6,2\r", ",5,6,114\r", "Insufficient memory to hold SYSTEM record"},
                                        {",5,6,2\r", ",5,6,-1\r", "Invalid section count"},
                                        {",5,6,2\r", ",5,6,113\r", "Expected SECTION record"},
                                        {"EX1=8,", "EX1=7,", "Invalid Product Flag count"},
                                        {",0XfFfFfFfF", "", "Missing product flag"},
                                        {"=-2,21,", "=-2,,", "Missing nTBD1"},
                                        {"SECTION=2,3,", "SECTION=,3,", "Missing section ID"},
                                        {"CARD,3,", "CARD,9,", "Invalid access type"},
                                        {"0X802,4,", ",4,", "Missing section attributes"},
                                        {"0X802,4,", "0X802,-4,", "Invalid sub-section code"}});
  EXPECT_THAT(UsedSystemIds(tables()), IsEmpty());
}

TEST_F(MalformedTableText, FieldList) {
  ExpectRefused("ZRTBUGetText3FieldList", {{"LISTID=4", "#", "Expected field list LISTID record"},
                                           {"LISTID=9", "LISTID=0", "Field list ID out of sequence"},
                                           {"LISTID=9", "LISTID=4", "code -1 duplicate field list index 4"},
                                           {"APP=7", "APP=0", "Invalid application ID"},
                                           {"APP=7", "APP=8", "***Error: System 8 is undefined"},
                                           {"NAME=More", "#", "Expected NAME record"},
                                           {"COUNT=3", "COUNT=0", "Invalid COUNT record"},
                                           {"COUNT=3", "COUNT=199", "Insufficient memory for field list"},
                                           {"COUNT=3", "COUNT=198", "Expected FIELD record"},
                                           {"FIELD=3,", "FIELD=4,", "Field out of sequence"},
                                           {"3,Born,Born", "3,,Born", "Missing field label"},
                                           {"3,Born,Born", "3,Born,", "Missing field name"},
                                           {"Last,2,A", "Last,3,A", "Item number out of sequence"},
                                           {"Last,2,A", "Last,2,AB", "Invalid field type"},
                                           {"70000,13,", "70000,,", "Missing field terminator character"},
                                           {"0X80,-1,", "0X80,,", "Missing associated field index"}});
}

TEST_F(MalformedTableText, FieldMap) {
  ExpectRefused("ZRTBUGetText3FieldMap",
                {{"MAPID=3", "MAPID=0", "Invalid map ID"},
                 {"MAPID=3\r\nSECTYPE=3", "MAPID=3", "Expected SECTION record"},
                 {"MAPID=3\r\nSECTYPE=3", "MAPID=3\r\nSECTYPE=10", "Invalid section type"},
                 {"SOURCE=7,4,1", "SOURCE=8,4,1", "Invalid source system ID"},
                 {"SOURCE=7,4,1", "SOURCE=7", "Invalid source field list ID"},
                 {"TARGET=7,9,2", "TARGET=7,8,2", "Invalid target field list ID"},
                 {"COUNT=3\r\nMAP", "COUNT=2\r\nMAP", "Field count conflicts with source field list"},
                 {"MAP=0,2,1", "#", "Expected MAP record"},
                 {"MAPS\r\nCOUNT=1", "MAPS\r\nCOUNT=2", "Expected MAPID record"}});
}

TEST_F(MalformedTableText, CharacterMap) {
  ExpectRefused("ZRTBUGetText3CharMap", {{"=5,Reversed", "=0,Reversed", "Invalid CharMap ID"},
                                         {"0X11,256", ",256", "Missing CharMap flags field"},
                                         {"0X11,256", "0X11,255", "Invalid CharMap character count"},
                                         {"COL=f", "#", "Expected COL record"},
                                         {"COL=1,", "COL=2,", "Column number invalid or not in sequence"},
                                         {"COL=0,ff,", "COL=0,", "Missing character value"},
                                         {"COL=0,ff,", "COL=0,100,", "Invalid character code"},
                                         {"COL=0,ff,", "COL=0,-1,", "Invalid character code"}});
}

TEST_F(MalformedTableText, FaultBetweenRecordsGives4) {
  const Edit edits[] = {{"TYPE=SYSTEM", " TYPE=SYSTEM", "Expected TYPE=SYSTEM record"},
                        {"TYPE=SYSTEM", "TYPE=System", "Expected TYPE=SYSTEM record"},
                        {"COUNT=1", "#", "Expected system COUNT record"},
                        {"TYPE=FIELDS", "TYPE=FIELDS,", "Expected TYPE=FIELDS record"},
                        {"MAPS\r\nCOUNT=1", "MAPS", "Expected field map COUNT record"},
                        {"PRODUCTID=", "#", "Expected PRODUCTID record"}};
  for (const Edit& edit : edits) {
    StartOver();
    EXPECT_EQ(Read(edit.Text()), kTableBadHeader) << edit.message;
    EXPECT_THAT(Reports(100), ElementsAre("***ERROR: " + edit.message, "Processing aborted due to error code 0"));
    EXPECT_EQ(ZRTBGetMainSystem(tables()), 0);
  }
}

TEST_F(MalformedTableText, RecordThatTheTablesRefuseGivesTheirError) {
  EXPECT_EQ(Read(Replaced(FullTableText(), "SYSTEM=7,", "SYSTEM=300,")), kTableBadId);
  EXPECT_THAT(Reports(100),
              ElementsAre("***ERROR: code 13 adding new system record300",
                          "***ERROR: Code = 13 from ZRTBUGetText3System", "Processing aborted due to error code 13"));
}

TEST_F(MalformedTableText, LeavesNothingBehindForTheNextRead) {
  // This one stops with a line pending, and with 2 as the last item number.
  ASSERT_EQ(ReadMemory(Replaced(FullTableText(), "FIELD=3,", "STRAY=3,")), kTableTextRefused);
  EXPECT_EQ(ReadMemory(Replaced(FullTableText(), "First\",1,", "First\",3,")), kTableTextRefused);
  EXPECT_EQ(ReadMemory(FullTableText()), kTableOk);
}

TEST_F(MalformedTableText, CutAnywhereBeforeItsLastRequiredLineIsRefused) {
  const std::string text = FullTableText();
  for (size_t length = 0; length < text.find("MAPID"); length += 3) {
    const std::string start = text.substr(0, length);
    if (start.ends_with("MAPS\r\nCOUNT=")) continue;  // a whole text, without maps
    EXPECT_NE(ReadMemory(start + "\r\n"), kTableOk) << start;
  }
}

TEST_F(TableText, WarnsAndReadsOn) {
  const std::string long_name(70, 'n');
  const Edit edits[] = {
      {"Planner", long_name, "***ERROR: System name " + long_name + " truncated"},
      {",PLAN,", ",,", "***ERROR: Missing translator name"},
      {"SYSTEMEX2", "#", "***WARNING: Expected SYSTEMEX2 record in a version 4 file"},
      {"SECTION=1,", "SECTION=0,", "***WARNING: Invalid section ID reset to 1."},
      {"More cards", "", "***WARNING: Missing section name set to \"MISSING\""},
      {"3,Born,", "3," + std::string(32, 'l') + ",", "***ERROR: Field label " + std::string(32, 'l') + " truncated"},
      {"Born,1,", long_name + "^,1,", "***ERROR: Field name " + long_name + "^ truncated"},
      {",-1,21010", ",-1", "Missing field mapping code, using zero."},
      {"MAP=0,2,1", "MAP=0,3,1", "***WARNING: Invalid map index reset to unmapped"},
      {"MAP=0,2,1", "MAP=0,2", "***WARNING: Invalid map index reset to unmapped"},
      {"TYPE=TABLE", "#", "***WARNING: No TYPE = TABLE found in V4 table"},
      {"ENABLEDPRODUCTS", "#", "***WARNING: Expected ENABLEDPRODUCTS record"}};
  for (const Edit& edit : edits) {
    StartOver();
    EXPECT_EQ(Read(edit.Text()), kTableOk) << edit.message;
    EXPECT_THAT(Reports(80), ElementsAre(edit.message));
  }
}

TEST_F(TableText, ShortAndOddLinesGetDefaults) {
  std::string text = Replaced(FullTableText(), "MAP=0,2,1", "MAP=3,2");
  text = Replaced(text, "SOURCE=7,4,1", "SOURCE=7,4");
  text = Replaced(text, "SECID=1", "#");
  text = Replaced(text, "NAME=More", "NAME=");
  text = Replaced(text, "SECTION=2,3,More cards", "SECTION=-5,3,");
  text = Replaced(text, "0X11,256", "0X11,30000");
  ASSERT_EQ(Read(text), kTableOk);

  MapConfigRecord config{};
  FieldMap map;
  ASSERT_EQ(ZRTBReadFieldMap(tables(), 3, &config, &map), kTableOk);
  EXPECT_THAT(map.entries, ElementsAre(65535, 1, 65535));
  EXPECT_EQ(+config.source.list_number, 0);
  EXPECT_THAT(Reports(40), Contains("Missing section ID for field list 4"));
  EXPECT_STREQ(ListOf(tables(), 9).head.NAME, "");
  const SectionRecord section = SystemOf(tables(), 7).sections.at(1);
  EXPECT_EQ(+section.SectionID, 1);
  EXPECT_STREQ(section.Name, "MISSING");
  EXPECT_EQ(ZRTBGetCharMapLength(tables(), 5), 325);
}

TEST_F(TableText, NamesLoseTheirQuotesAndAreCutToFit) {
  const std::string fill(62, 'n');
  const std::pair<std::string, std::string> names[] = {
      {"\"A", "A"},
      {"A\"", "A\""},
      {"\"", ""},
      {"\"\"", ""},
      {fill + "xy", fill + "x"},
      {fill + "\xC3\xA9", fill},
      {"\xFF" + fill.substr(1) + "\xC3\xA9", "\xFF" + fill.substr(1) + "\xC3"}};  // not UTF-8, so cut at the byte
  for (const auto& [written, stored] : names) {
    ASSERT_EQ(ReadMemory(Replaced(Replaced(FullTableText(), "\"Planner\"", written), "More cards", written)), kTableOk);
    const System system = SystemOf(tables(), 7);
    EXPECT_EQ(system.head.SysName, stored);
    EXPECT_EQ(system.sections.at(1).Name, stored);
  }
}

TEST_F(TableText, CaretInAFieldNameIsACommaUnlessItIsHalfACharacter) {
  const ScopedCodePage japanese(kJapaneseCodePage);
  const std::pair<std::string, std::string> names[] = {
      {"\xE3\x81\x82^x", "\xE3\x81\x82,x"},  // UTF-8 whose last byte is a lead byte of the code page
      {"\x83^^x", "\x83^,x"}};
  for (const auto& [written, stored] : names) {
    ASSERT_EQ(ReadMemory(Replaced(FullTableText(), "Last^ First", written)), kTableOk);
    EXPECT_EQ(ListOf(tables(), 4).fields.at(0).Name, stored);
  }
}

TEST_F(TableText, KeysMayBeShortenedAndInAnyCase) {
  EXPECT_EQ(Read(Replaced(Replaced(FullTableText(), "SYSTEM=7", "Sys=7"), "LISTID=4", "listid=4")), kTableOk);
}

TEST_F(TableText, SystemLineIsNotTakenForAMissingExtensionLine) {
  const std::string text = Replaced(FullTableText(), "COUNT=1\r\n", "COUNT=2\r\nSYSTEM=8,1,1,Bare,X,,0,,,,,B,0,,0\r\n");
  ASSERT_EQ(Read(text), kTableOk);
  EXPECT_THAT(UsedSystemIds(tables()), ElementsAre(7, 8));
  EXPECT_EQ(Reports(80).size(), 3U);
}

TEST_F(TableText, OlderVersionsCarryLess) {
  const std::string text = WithoutExtensionLines(FullTableText());
  ASSERT_EQ(Read(text, TableFileType::kText3), kTableOk);
  EXPECT_EQ(+ListOf(tables(), 4).fields.at(0).MapCode, 21010);
  ASSERT_EQ(ReadMemory(text, TableFileType::kMemoryText3), kTableOk);
  EXPECT_EQ(ZRTBGetMainSystem(tables()), 0);

  ASSERT_EQ(Read(Replaced(text, ",0,21020", ",0"), TableFileType::kText2), kTableOk);
  EXPECT_EQ(+ListOf(tables(), 4).fields.at(0).MapCode, 0);
  EXPECT_THAT(Reports(80), IsEmpty());
}

TEST_F(TableText, TableBlockMayFollowTheMapsAndZerosChangeNothing) {
  const std::string empty_blocks = "TYPE=SYSTEM\nCOUNT=0\nTYPE=FIELDS\nCOUNT=-1\nTYPE=MAPS\nCOUNT=\nTYPE=TABLE\n";
  ASSERT_EQ(Read(WithCrLf(empty_blocks + "MAINSYSTEM=5\nMAINCLASS=0\nPRODUCTID=0\nBUNDLEDFLAG=0\n")), kTableOk);
  ASSERT_EQ(Read(WithCrLf(empty_blocks + "MAINSYSTEM=0\nMAINCLASS=0\nPRODUCTID=0\nBUNDLEDFLAG=0\n")), kTableOk);
  EXPECT_EQ(ZRTBGetMainSystem(tables()), 5);
}

}  // namespace
}  // namespace zrbond::test
