#include <gmock/gmock.h>

#include "tables/formats/read_fixture.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using ReadTables = ReadFixture;

TEST_F(ReadTables, RefusesTypesThatItCannotRead) {
  const std::string path = folder_.Write("table", FullTableText());
  const std::string unrecognised = "\nInternal Error: unrecognised filetype attempting to read file " + path;
  const struct {
    int type;
    TableError result;
    std::string message;
  } cases[] = {{2, kTableVersionNotSupported, "\nError: Version 2 ZTB files not supported (file " + path + " )"},
               {3, kTableVersionNotSupported, "\nError: Version 3 ZTB files not supported (file " + path + " )"},
               {14, kTableTypeNotAccepted, "\nError: Modifier file " + path + " wound up in read table file request. "},
               {5, kTableTypeNotAccepted, unrecognised},
               {18, kTableTypeNotAccepted, unrecognised},
               {26, kTableTypeNotAccepted, unrecognised}};
  for (const auto& [type, result, message] : cases) {
    StartOver();
    EXPECT_EQ(ReadPath(path, static_cast<TableFileType>(type)), result) << type;
    EXPECT_THAT(Reports(100), ElementsAre(message));
    EXPECT_THAT(Reports(60), IsEmpty());
  }
  EXPECT_EQ(ReadMemory(FullTableText(), TableFileType::kModule4), kTableTypeNotAccepted);
  EXPECT_EQ(ReadTablesFromMemory(nullptr, tables(), TableFileType::kMemoryText4), kTableNotOpened);
}

TEST_F(ReadTables, ReportsAFileThatIsMissingOrDoesNotOpen) {
  const std::string missing = folder_.Path("missing");
  EXPECT_EQ(ReadPath(missing, TableFileType::kBinary2), kTableNotOpened);
  EXPECT_EQ(ReadPath(folder_.path(), TableFileType::kText4), kTableNotOpened);
  EXPECT_THAT(Reports(100),
              ElementsAre("File \"" + missing + "\" not found.", "Unable to open file " + folder_.path()));
}

TEST_F(ReadTables, ProgressLineHoldsTheStartOfThePath) {
  const ScopedCurrentFolder current(folder_.path());
  const std::string name(90, 'p');
  folder_.Write(name, "");
  EXPECT_EQ(ReadPath(name, TableFileType::kSplit3), kTableTypeNotAccepted);
  EXPECT_THAT(Reports(60), ElementsAre("\nReading Version 3 ZTR table file " + name.substr(0, 80) + "\n"));
  // There is no way back from version 3 of the split form, and a converter's user is told so.
  EXPECT_THAT(Reports(100), ElementsAre("\nError: Version 3 ZTR files cannot be read (file " + name + " )"));
}

class ReadBinaryTables : public ReadFixture {
 protected:
  // Makes a tables file of the text, and leaves it open for further changes.
  void MakeSource(const std::string& text) {
    ASSERT_EQ(ZRTBCreate(path_), kTableOk);
    ASSERT_EQ(ZRTBOpen(source_, path_, kTablesReadWrite), kTableOk);
    ASSERT_EQ(ReadTablesFromMemory(text.c_str(), source_, TableFileType::kMemoryText4), kTableOk);
  }

  TableError ReadSource() {
    EXPECT_EQ(ZRTBClose(source_), kTableOk);
    return ReadPath(path_, TableFileType::kBinary5);
  }

  static std::string TextWithOneCharacterMap() { return Replaced(FullTableText(), ",5,6,2\r", ",5,0,2\r"); }

  std::string path_ = folder_.Path("source.ztb");
  TableDatabase source_;
};

TEST_F(ReadBinaryTables, CopiesEveryRecordAndReplacesThoseOfTheSameId) {
  ASSERT_EQ(ReadMemory(Replaced(Replaced(FullTableText(), "Planner", "Earlier"), "Reversed", "Earlier")), kTableOk);
  MakeSource(Replaced(TextWithOneCharacterMap(), "MAINCLASS=1", "MAINCLASS=0"));
  ASSERT_EQ(ReadSource(), kTableOk);

  EXPECT_STREQ(SystemOf(tables(), 7).head.SysName, "Planner");
  EXPECT_THAT(UsedFieldListIndexes(tables()), ElementsAre(4, 9));
  EXPECT_THAT(MapOf(tables(), 3).entries, ElementsAre(65535, 1, 0));
  CharMapRecord characters{};
  ASSERT_EQ(ZRTBReadCharMap(tables(), 5, &characters), kTableOk);
  EXPECT_STREQ(characters.name, "Reversed");
  EXPECT_EQ(ZRTBGetMainClass(tables()), 0);
  EXPECT_EQ(ZRTBGetProductId(tables()), 4000000000U);
  EXPECT_THAT(Reports(60), Contains("Processing ZTB file completed successfully"));
}

TEST_F(ReadBinaryTables, HeaderOfZerosChangesNothing) {
  ASSERT_EQ(ZRTBSetMainSystem(tables(), 5), kTableOk);
  MakeSource(Replaced(TextWithOneCharacterMap(), "TYPE=TABLE", "#"));
  ASSERT_EQ(ReadSource(), kTableOk);
  EXPECT_EQ(ZRTBGetMainSystem(tables()), 5);
}

TEST_F(ReadBinaryTables, SystemThatDoesNotFitFailsTheRead) {
  MakeSource(TextWithOneCharacterMap());
  ASSERT_EQ(ZRTBAddSystem(source_, 254, System{}), kTableOk);  // grows the table beyond id 255
  ASSERT_EQ(ZRTBAddSystem(source_, 255, System{}), kTableOk);
  ASSERT_EQ(ZRTBDeleteSystem(source_, 254), kTableOk);
  EXPECT_EQ(ReadSource(), kTableBadId);
  EXPECT_THAT(Reports(100), ElementsAre("***ERROR: Unable to copy system record, error 13",
                                        "Processing ZTB File aborted due to error code 13"));
}

TEST_F(ReadBinaryTables, CharacterMapThatDoesNotFitFailsTheRead) {
  MakeSource(TextWithOneCharacterMap());
  CharMapRecord characters{};
  ASSERT_EQ(ZRTBAddCharMap(source_, 999, &characters), kTableOk);
  ASSERT_EQ(ZRTBAddCharMap(source_, 1000, &characters), kTableOk);
  ASSERT_EQ(ZRTBDeleteCharMap(source_, 999), kTableOk);
  EXPECT_EQ(ReadSource(), kTableBadId);
}

TEST_F(ReadBinaryTables, FileOfAnotherKindIsReported) {
  EXPECT_EQ(Read(FullTableText(), TableFileType::kBinary4), kTableBadHeader);
  EXPECT_THAT(Reports(100), ElementsAre("Error 4 trying to open " + folder_.Path("table"),
                                        "Processing ZTB File aborted due to error code 4"));
}

}  // namespace
}  // namespace zrbond::test
