/*
 * Checks the tables file: its exact bytes after creation and after changes, the text conversion of
 * version 4, read-only handling, and its behaviour when counts, offsets or the file's size are
 * wrong. The file is a record file whose key 0 leads to the tables' header; the header leads to
 * four tables, and these hold the systems, field lists, field maps and character maps or point to
 * their records. Most tests build a file through the API, close it, change or compare its bytes,
 * and open it again. Bytes must be poked while the file is closed, since changes in an open handle
 * are written at the close.
 */
#include "tables/table_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/memory.h"
#include "stored_bytes.h"
#include "support/environment.h"
#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/maps/map_search.h"
#include "tables/shared_tables.h"
#include "tables/table_walks.h"
#include "tables/transfer/table_compaction.h"

namespace zrbond::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

// Where the records of a new file start.
constexpr uint32_t kSystemTable = 164;
// Each table is a record with an 8-byte header, so its start follows from the one before: 164 + 8
// + 256 = 428, then 428 + 8 + 4096 = 4532, and so on to the end of the data. The first, 164, is 28
// + 8 + 128, behind the file's header and the tables' header.
constexpr uint32_t kFieldListTable = 428;
constexpr uint32_t kFieldMapTable = 4532;
constexpr uint32_t kCharMapTable = 12732;
constexpr uint32_t kEndOfNewData = 12996;
// Key 0 is for the tables' header and 1 to 512 for the field maps, at 4 bytes each.
constexpr size_t kNewIndexSize = 513 * 4;

// A new file up to its key index.
Bytes NewFileData() {
  ByteWriter file;
  WriteAll<uint16_t>(file, {0x0F0F, 3});
  // The last two numbers, 128 and 1, no longer belong to the file's header: they are the length
  // and the key count of the record that holds the tables' header.
  WriteAll<uint32_t>(file, {513, 8192, 5, 1, kEndOfNewData, 0, 128, 1});
  WriteAll<uint16_t>(file, {0xB0BD, 5, 0, 0, 64, 0, 256, 0, 512, 0});
  WriteAll<uint32_t>(file, {kSystemTable, kFieldListTable, kFieldMapTable, kCharMapTable});
  WriteAll<uint16_t>(file, {0, 64});
  // The fields before take 40 bytes, and this fills the record to its 128.
  file.WriteZeros(88);
  for (const uint32_t size : {256, 4096, 8192, 256}) {
    WriteAll<uint32_t>(file, {size, 0});
    file.WriteZeros(size);
  }
  return file.Take();
}

template <typename T>
void PokeAll(Bytes& bytes, size_t offset, std::initializer_list<T> values) {
  // Moves the offset on by the size of T after each value, so the values lie next to each other
  // without gaps.
  for (const T value : values) Poke(bytes, std::exchange(offset, offset + sizeof(T)), value);
}

// Writes no terminator; the target must be zero-filled, as AddRecord leaves it.
void PokeText(Bytes& bytes, size_t offset, std::string_view text) { std::ranges::copy(text, &bytes.at(offset)); }

// Adds a zero-filled record and returns where its data starts.
size_t AddRecord(Bytes& file, uint32_t length, uint32_t keys) {
  const size_t start = file.size();
  file.resize(start + 8 + length);
  PokeAll(file, start, {length, keys});
  // The tables and the index store where a record's header starts, so callers subtract 8 again for
  // those.
  return start + 8;
}

class TableDatabaseTest : public testing::Test {
 protected:
  // Changes the version alone. Text that is already in the file keeps its bytes and is read as
  // ANSI from then on.
  void MakeVersion4() {
    tables_.Close();
    PokeFile<uint16_t>(tables_.path(), kTableHeaderAt + 2, 4);  // the header's version
    tables_.Reopen();
  }

  // Two systems with a list each, a base map and a character map; closed.
  void FillAndClose() {
    // The lists get indexes 0 and 1, which the base map below links field by field.
    for (const int id : {2, 3}) {
      tables_.AddSystem(MakeSystem(id, {{1, kSectionTypeNotes}}));
      tables_.AddList(MakeFieldList(id, 1, kSectionTypeNotes, {{0x5DDE, "Text"}, {0x5E24, "Category"}}));
    }
    tables_.AddBaseMap(0, 1, {0, 1});
    CharMapRecord char_map{};
    ASSERT_EQ(ZRTBAddCharMap(db_, 1, &char_map), kTableOk);
    tables_.Close();
  }

  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  TableDatabase& db_ = tables_.db();
};

TEST_F(TableDatabaseTest, NewFileHasTheStoredLayout) {
  EXPECT_TRUE(db_.lacks_hub());
  tables_.Close();
  Bytes expected = NewFileData();
  // All keys but the first are free, and a free key is a zero offset.
  expected.resize(kEndOfNewData + kNewIndexSize);
  Poke<uint32_t>(expected, kEndOfNewData, 28);
  EXPECT_EQ(ReadFileBytes(tables_.path()), expected);
}

TEST_F(TableDatabaseTest, AddsRewritesAndDeletesLeaveTheStoredLayout) {
  tables_.AddSystem(MakeSystem(2));
  // The section makes the record grow from 1260 to 1260 + 276 = 1536 bytes, so it moves to the end
  // and the first one stays behind as dead bytes.
  ASSERT_EQ(ZRTBWriteSystem(db_, 2, MakeSystem(2, {{7, 3, 4}}, "{C}")), kTableOk);
  tables_.AddList(MakeFieldList(2, 7, 3, {{0x5208, "Co", 1, 'N', 0x800}}));
  ASSERT_EQ(ZRTBSetFieldListMark(db_, 0), kTableOk);
  tables_.AddBaseMap(0, 0, {0});
  // Uses map 1 between two other ends. It takes a map id of its own, whose record is just a
  // placeholder.
  tables_.AddSharingMap(1, MakeMapEnd(5, 6), MakeMapEnd(8, 9));
  CharMapRecord char_map{.flags = 3, .name = "Up"};
  ASSERT_EQ(ZRTBAddCharMap(db_, 4, &char_map), kTableOk);
  ASSERT_EQ(ZRTBDeleteCharMap(db_, 4), kTableOk);
  static_cast<void>(ZRTBSetMainSystem(db_, 2));
  static_cast<void>(ZRTBSetMainClass(db_, 11));
  static_cast<void>(ZRTBSetProductId(db_, 0x12345678));
  static_cast<void>(ZRTBSetBundledFlag(db_, 1));
  tables_.Close();

  Bytes expected = NewFileData();
  // Both versions of the system share these bytes; the first was never given a section or a code.
  const auto add_system = [&](uint32_t length) {
    const size_t at = AddRecord(expected, length, 0);
    Poke<int16_t>(expected, at + 2, 2);
    PokeText(expected, at + 8, "System 2");
    Poke<uint32_t>(expected, at + 420, 2);
    return at;
  };
  add_system(1260);
  const size_t system = add_system(1536);
  PokeText(expected, system + 72, "{C}");
  PokeAll<uint16_t>(expected, system + 428, {1, 3});
  PokeText(expected, system + 532, "{C}");
  PokeAll<uint16_t>(expected, system + 1260, {7, 3, 4});
  PokeText(expected, system + 1260 + 40, "Section 7");
  Poke<uint32_t>(expected, system + 1260 + 236, 2);
  // System ids start at 1, so system 2 has the second 4-byte slot.
  Poke<uint32_t>(expected, kSystemTable + 8 + 4, system - 8);

  // 76 bytes for the list's head and 164 for its one field.
  const size_t list = AddRecord(expected, 240, 0);
  PokeAll<uint16_t>(expected, list, {1, 2, 7, 3});
  PokeText(expected, list + 8, "List");
  PokeText(expected, list + 76, "Co");
  PokeAll<uint16_t>(expected, list + 76 + 64, {1, 65535});
  PokeText(expected, list + 76 + 68, "Co");
  Poke<int16_t>(expected, list + 76 + 104, 'N');
  PokeAll<uint32_t>(expected, list + 76 + 152, {0x5208, 0x800});
  // The checksum runs from the list to the end of the bytes so far. It is right only because the
  // list is the last record at this point and complete, so this line must stay ahead of the
  // records added below.
  PokeAll<uint16_t>(expected, kFieldListTable + 8, {2, 3, 1, ZRTBChecksum(ByteSpan(expected).subspan(list))});
  PokeAll<uint32_t>(expected, kFieldListTable + 8 + 8, {static_cast<uint32_t>(list - 8), '1'});

  // 72 bytes for the map's head and 2 for its single entry; the placeholder has two entries, both
  // 65535.
  const size_t map = AddRecord(expected, 74, 1);
  PokeText(expected, map + 4, "Default");
  Poke<uint32_t>(expected, map + 68, 0x10);
  const size_t placeholder = AddRecord(expected, 76, 1);
  Poke<uint32_t>(expected, placeholder, 0xFFFFFFFF);
  PokeText(expected, placeholder + 4, "Dummy map record");
  PokeAll<uint32_t>(expected, placeholder + 68, {0x50, 0xFFFFFFFF});
  // Two slots of eight words. Both name map 1, the second for the ends 5, 6 and 8, 9, with the two
  // systems stored ahead of the two sections.
  PokeAll<uint16_t>(expected, kFieldMapTable + 8, {1, 65535, 2, 2, 7, 7, 0x82, 3, 1, 65535, 5, 8, 6, 9, 0x82, 3});

  // Deleting leaves the record's bytes in the file, and its slot in the character-map table is
  // zero again.
  const size_t dead_char_map = AddRecord(expected, 325, 0);
  PokeAll<uint16_t>(expected, dead_char_map, {256, 3});
  PokeText(expected, dead_char_map + 4, "Up");

  const auto index = static_cast<uint32_t>(expected.size());
  expected.resize(index + kNewIndexSize);
  PokeAll<uint32_t>(expected, index, {28, static_cast<uint32_t>(map - 8), static_cast<uint32_t>(placeholder - 8)});
  // Nine records: the five of a new file, the system, the list, the map and the placeholder. The
  // moved system and the deleted character map count only as dead bytes.
  PokeAll<uint32_t>(expected, 12, {9, 3, index, 1260 + 325});
  PokeAll<uint16_t>(expected, kTableHeaderAt + 4, {1, 1, 64, 1, 256, 2, 512});
  // The 32-bit product id is spelled as two words, the low one first.
  PokeAll<uint16_t>(expected, kTableHeaderAt + 40, {2, 11, 0x5678, 0x1234, 1});
  EXPECT_EQ(ReadFileBytes(tables_.path()), expected);
}

TEST(TableChecksumTest, TakesBytesAsSignedAndWraps) {
  // Each step multiplies by 31 and adds the byte: 1 * 31 - 1 = 30. Taken as unsigned, 0xFF would
  // give 286.
  EXPECT_EQ(ZRTBChecksum(Bytes{1, 0xFF}), 30);
  EXPECT_EQ(ZRTBChecksum(TextBytes("abcd")), 37954);  // 2987074 modulo 65536
}

TEST_F(TableDatabaseTest, OpenRefusesWhatIsNoTablesFile) {
  tables_.Close();
  const Bytes good = ReadFileBytes(tables_.path());
  // The values are 16-bit, so the last one clears just the low half of a 32-bit offset; 4532 fits
  // into that half, and the offset becomes 0. A capacity of 257 is one more than the 4096-byte
  // list table has room for.
  const struct {
    size_t offset;
    uint16_t value;
    TableError error;
  } cases[] = {{28, 127, kTableBadHeader},                 // the length of the header's record
               {kEndOfNewData, 0, kTableBadHeader},        // key 0 in the index
               {kTableHeaderAt, 0xB0BE, kTableBadHeader},  // the magic
               {kTableHeaderAt + 2, 3, kTableBadHeader},   // the version
               {kTableHeaderAt + 2, 6, kTableBadHeader},
               {kTableHeaderAt + 8, 0xFFFF, kTableInconsistent},  // the system capacity
               {kTableHeaderAt + 12, 257, kTableInconsistent},    // the field-list capacity
               {kTableHeaderAt + 28, 0, kTableIoFailed}};         // the field-map table's offset
  for (const auto& damage : cases) {
    WriteFileBytes(tables_.path(), good);
    PokeFile(tables_.path(), damage.offset, damage.value);
    EXPECT_EQ(ZRTBOpen(db_, tables_.path(), kTablesReadWrite), damage.error) << damage.offset;
    // The error can be asked for even though the handle did not open.
    EXPECT_EQ(ZRTBGetLastError(db_), damage.error);
  }
}

TEST_F(TableDatabaseTest, FileWithoutACharMapTableGetsOneWhenNeeded) {
  tables_.Close();
  // With a capacity of 0 the file counts as having no such table, so adding a map has to make one
  // and enter it in the header.
  PokeFile<uint16_t>(tables_.path(), kTableHeaderAt + 38, 0);  // the character-map capacity
  tables_.Reopen();
  CharMapRecord map{.name = "First"};
  ASSERT_EQ(ZRTBAddCharMap(db_, 1, &map), kTableOk);
  tables_.Reopen();
  EXPECT_THAT(UsedCharMapIds(db_), ElementsAre(1));

  // A short buffer gets the record's first bytes: the character count that adding set, the flags, the name.
  uint8_t start[10];
  // The buffer is passed as nine bytes; the tenth shows whether the read goes beyond its end.
  std::fill(std::begin(start), std::end(start), 0xEE);
  ASSERT_EQ(ZRTBReadCharMap(db_, 1, WritableByteSpan(start, 9)), kTableOk);
  EXPECT_THAT(start, ElementsAre(0x00, 0x01, 0, 0, 'F', 'i', 'r', 's', 't', 0xEE));
  EXPECT_EQ(ZRTBReadCharMap(db_, 2, WritableByteSpan(start, 9)), kTableBadId);
}

TEST_F(TableDatabaseTest, ReadOnlyFileGivesAHandleThatChangesNothing) {
  FillAndClose();
  const Bytes before = ReadFileBytes(tables_.path());
  EXPECT_EQ(ZRTBOpen(db_, folder_.Path("missing.ztb"), kTablesWriteIfAllowed), kTableNotOpened);
  tables_.Reopen(kTablesWriteIfAllowed);
  // While writing is allowed, a free id is offered; the same call gives -1 once the file is
  // read-only.
  EXPECT_EQ(ZRTBFindFreeSystemId(db_), 4);

  tables_.Close();
  ASSERT_EQ(platform::SetReadOnly(tables_.path(), true), platform::Error::kOk);
  tables_.Reopen(kTablesWriteIfAllowed);
  // Read beforehand, so that the calls below get valid records and can fail for no other reason
  // than the mode.
  const FieldList list = tables_.ReadList(0);
  const FieldMap map = tables_.ReadMap(1);
  CharMapRecord char_map{};
  for (const TableError result :
       {ZRTBAddSystem(db_, 9, MakeSystem(9)), ZRTBWriteSystem(db_, 2, MakeSystem(2)), ZRTBDeleteSystem(db_, 2),
        ZRTBAddFieldList(db_, 9, list), ZRTBWriteFieldList(db_, 0, list), ZRTBDeleteFieldList(db_, 0),
        ZRTBSetFieldListMark(db_, 0), ZRTBAddFieldMap(db_, 9, nullptr, &map), ZRTBWriteFieldMap(db_, 1, nullptr, &map),
        ZRTBDeleteFieldMap(db_, 1), ZRTBAddCharMap(db_, 9, &char_map), ZRTBDeleteCharMap(db_, 1),
        ZRTBCreateDefaultMapsForSystems(db_, 2, 3)}) {
    EXPECT_EQ(result, kTableReadOnly);
  }
  EXPECT_EQ(ZRTBFindFreeSystemId(db_), -1);
  // Changes only the header held by the handle and so succeeds; the failure shows when the close
  // tries to write it.
  EXPECT_EQ(ZRTBSetMainSystem(db_, 2), kTableOk);
  EXPECT_EQ(ZRTBClose(db_), kTableIoFailed);
  EXPECT_EQ(ReadFileBytes(tables_.path()), before);
}

TEST_F(TableDatabaseTest, ZeroFilledGlobalBlockServesAsAHandle) {
  FillAndClose();
  // No constructor runs on the block, so a TableDatabase of zero bytes must count as a valid
  // closed handle. Whoever adds a member has to keep that true and release it in ZRTBClose.
  const auto block = platform::GlobalBlock::Allocate(sizeof(TableDatabase));
  TableDatabase& shared = *block.as<TableDatabase>();
  ASSERT_EQ(ZRTBOpen(shared, tables_.path(), kTablesRead), kTableOk);
  EXPECT_THAT(UsedSystemIds(shared), ElementsAre(2, 3));
  EXPECT_EQ(ZRTBClose(shared), kTableOk);  // no destructor runs: what the close forgot, the leak check finds
}

TEST(SharedTablesTest, OnlyABlockThatHoldsAWholeHandleIsLent) {
  const auto whole = platform::GlobalBlock::Allocate(sizeof(TableDatabase));
  // Too small for a handle, so lending it would let the user write past its end.
  const auto half = platform::GlobalBlock::Allocate(sizeof(TableDatabase) / 2);
  EXPECT_EQ(LockedTables(whole.handle()).get(), whole.as<TableDatabase>());
  EXPECT_EQ(LockedTables(half.handle()).get(), nullptr);
  EXPECT_EQ(LockedTables(nullptr).get(), nullptr);
  EXPECT_EQ(platform::GlobalLockCount(half.handle()), 1u);  // the owner's own lock; the refused one was let go
}

TEST_F(TableDatabaseTest, Version4HoldsAnsiAndHandsOutUtf8) {
  const ScopedCodePage code_page(kWesternCodePage);
  MakeVersion4();
  System system = MakeSystem(2, {{1, 0}});
  SetFixedText(system.head.SysName, "Büro");
  SetFixedText(system.sections[0].Name, "Tâches");
  const FieldList list = MakeFieldList(2, 1, 0, {{1, "Größe €"}});
  tables_.AddSystem(system);
  tables_.AddList(list);
  // Adding and rewriting are separate ways into the file, and both have to convert the text.
  ASSERT_EQ(ZRTBWriteSystem(db_, 2, system), kTableOk);
  ASSERT_EQ(ZRTBWriteFieldList(db_, 0, list), kTableOk);
  tables_.Reopen();

  const std::string stored = ReadFileText(tables_.path());
  // The octal escapes end after three digits; as a hex escape, the one before "ches" would swallow
  // the c.
  for (const char* ansi : {"B\374ro", "T\342ches", "Gr\366\337e \200"}) EXPECT_THAT(stored, testing::HasSubstr(ansi));
  EXPECT_EQ(RecordBytes(tables_.ReadSystem(2)), RecordBytes(system));
  // Exactly a list with one field, 76 + 164 bytes. Reading into a plain buffer must convert the
  // text as well.
  Bytes one_field(240);
  ASSERT_EQ(ZRTBReadFieldList(db_, 0, one_field), kTableOk);
  EXPECT_EQ(one_field, RecordBytes(list));
}

TEST_F(TableDatabaseTest, Version4NameThatOutgrowsItsFieldIsCutAtACharacter) {
  const ScopedCodePage code_page(kWesternCodePage);
  System system = MakeSystem(2);
  // Fills the name to its last byte, without a terminator, while the file is still version 5 and
  // stores the bytes as they are.
  std::ranges::fill(system.head.SysName, '\374');
  tables_.AddSystem(system);
  MakeVersion4();

  std::string expected;
  // Each byte becomes two in UTF-8. 31 characters take 62 of the field's 64 bytes; a 32nd would
  // leave no room for the terminating zero.
  for (int count = 0; count < 31; ++count) expected += "ü";
  const System read = tables_.ReadSystem(2);
  EXPECT_EQ(FixedText(read.head.SysName), expected);
}

TEST_F(TableDatabaseTest, CountsThatLieMakeOnlyTheirOwnRecordUnreadable) {
  tables_.AddSystem(MakeSystem(2, {{1, 0}}));
  tables_.AddList(MakeFieldList(2, 1, 0, {{1, "A"}}));
  tables_.AddList(MakeFieldList(2, 2, 0, {{1, "A"}}));
  // Both places are looked up while the file is open, as the loop closes it before poking.
  const size_t system_at = db_.system_offsets()[1] + 8;
  const size_t list_at = db_.field_lists()[0].offset + 8;

  for (const int16_t lie : {2, -1, 32767}) {
    tables_.Close();
    // The first two are the section count of the system and the field count of the first list; the
    // other two are the header's own counts of systems and lists, which may be wrong without
    // hiding a record.
    for (const size_t count_at : {system_at + 428, list_at, kTableHeaderAt + 6, kTableHeaderAt + 10}) {
      PokeFile(tables_.path(), count_at, lie);
    }
    tables_.Reopen();
    System system;
    FieldList list;
    Bytes buffer(1536);
    uint16_t id = 0;
    EXPECT_EQ(ZRTBReadSystem(db_, 2, &system), kTableIoFailed);
    EXPECT_EQ(ZRTBReadSystem(db_, 2, buffer), kTableIoFailed);
    EXPECT_EQ(FindSystemByCode(db_, "any", &id), kTableIoFailed);
    EXPECT_EQ(ZRTBReadFieldList(db_, 0, buffer), kTableIoFailed);
    // The damaged list is an error and not merely absent, but the list of section 2 behind it is
    // still found, at index 1.
    EXPECT_EQ(FindFieldList(db_, 2, 0, 1, &list), -1);
    EXPECT_EQ(ZRTBGetLastError(db_), kTableIoFailed);
    EXPECT_EQ(FindFieldList(db_, 2, 0, 2, &list), 1);
    EXPECT_THAT(UsedSystemIds(db_), ElementsAre(2));
  }
}

TEST_F(TableDatabaseTest, FileCutAnywhereIsRefused) {
  FillAndClose();
  const Bytes whole = ReadFileBytes(tables_.path());
  // Goes in steps of 7 through the first 200 bytes, where the headers lie, and in steps of 331
  // through the tables and records.
  for (size_t size = 0; size < whole.size(); size += size < 200 ? 7 : 331) {
    WriteFileBytes(tables_.path(), ByteSpan(whole).first(size));
    EXPECT_EQ(ZRTBOpen(db_, tables_.path(), kTablesRead), kTableIoFailed) << size;
  }
}

// Reads each record that the tables name. A damaged one may fail, but with kTableIoFailed and no
// other error.
void ReadEverything(TableDatabase& tables) {
  System system;
  FieldList list;
  FieldMap map;
  CharMapRecord char_map{};
  for (const int id : UsedSystemIds(tables))
    EXPECT_THAT(ZRTBReadSystem(tables, id, &system), AnyOf(kTableOk, kTableIoFailed));
  for (const int at : UsedFieldListIndexes(tables))
    EXPECT_THAT(ZRTBReadFieldList(tables, at, &list), AnyOf(kTableOk, kTableIoFailed));
  for (const int id : UsedCharMapIds(tables))
    EXPECT_THAT(ZRTBReadCharMap(tables, id, &char_map), AnyOf(kTableOk, kTableIoFailed));
  for (const int id : UsedFieldMapIds(tables)) {
    EXPECT_THAT(ReadOrientedFieldMap(tables, id, MakeMapEnd(3, 1), nullptr, &map), AnyOf(kTableOk, kTableIoFailed));
  }
}

// Every 16-bit word that is not zero is made to lie in turn: that covers all counts, offsets and lengths.
TEST_F(TableDatabaseTest, NoSingleLieCrashesReadingOrChanging) {
  FillAndClose();
  const Bytes whole = ReadFileBytes(tables_.path());
  for (size_t offset = 0; offset + 4 <= whole.size(); offset += 2) {
    if (Peek<uint16_t>(whole, offset) == 0) continue;
    // Each lie covers four bytes, so it hits a 32-bit field whole and a 16-bit field together with
    // its neighbour. Read as 16 bits, the first is 32767 and the other two are -1; read as 32
    // bits, they are 32767, the largest positive number and -1.
    for (const uint32_t lie : {0x00007FFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      SCOPED_TRACE(testing::Message() << offset << ": " << lie);
      Bytes damaged = whole;
      Poke(damaged, offset, lie);
      WriteFileBytes(tables_.path(), damaged);
      // Copying comes first, while no handle has the file open, and it must cope with files that
      // ZRTBOpen refuses.
      EXPECT_THAT(CopyTableFile(tables_.path(), folder_.Path("copy.ztb")),
                  AnyOf(kTableOk, kTableBadHeader, kTableIoFailed));
      if (ZRTBOpen(db_, tables_.path(), kTablesReadWrite) != kTableOk) continue;
      ReadEverything(db_);
      // What the search and the deletion answer depends on the damage, so the results are dropped;
      // what counts is that they return and that the close ends in success or a reported failure.
      static_cast<void>(ZRTBFindFieldMap(db_, 2, 1, 3, 1, nullptr));
      static_cast<void>(ZRTBDeleteSystemAndMaps(db_, 2));
      EXPECT_THAT(ZRTBClose(db_), AnyOf(kTableOk, kTableIoFailed));
    }
  }
}

}  // namespace
}  // namespace zrbond::test
