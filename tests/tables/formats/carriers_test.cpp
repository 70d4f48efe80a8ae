#include <gmock/gmock.h>

#include "support/environment.h"
#include "tables/formats/read_fixture.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kPrematureEnd[] = "Premature end of source rc2 file ";

// The lines of a table text as the literals of a resource script.
std::string Literals(std::string_view text) {
  std::string script = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') script += c;
    if (c == '\n') {
      script += "\\r\\n\",\r\n\"";
    } else if (c != '\r') {
      script += c;
    }
  }
  script.pop_back();
  return script;
}

std::string Script(std::string_view text) {
  return "_VORQ_ZTB_TABLE_ RCDATA BEGIN\r\n" + Literals(text) + "0,\r\nEND\r\n";
}

enum class Carrier { kFile, kScript, kModule, kMemory };

class Carriers : public ReadFixture {
 protected:
  TableError ReadThrough(Carrier carrier, const std::string& text) {
    switch (carrier) {
      case Carrier::kFile:
        return Read(text);
      case Carrier::kScript:
        return Read(Script(text), TableFileType::kResourceScript4);
      case Carrier::kModule:
        return Read(TableModule(text), TableFileType::kModule4);
      default:
        return ReadMemory(text);
    }
  }

  std::string SystemName() { return SystemOf(tables(), 7).head.SysName; }
};

class EveryCarrier : public Carriers, public testing::WithParamInterface<Carrier> {};

INSTANTIATE_TEST_SUITE_P(, EveryCarrier,
                         testing::Values(Carrier::kFile, Carrier::kScript, Carrier::kModule, Carrier::kMemory));

TEST_P(EveryCarrier, BringsTheWholeTextWithQuotesAndBackslashes) {
  ASSERT_EQ(ReadThrough(GetParam(), FullTableText()), kTableOk);
  EXPECT_EQ(SystemName(), "Planner");
  EXPECT_STREQ(SystemOf(tables(), 7).head.AppLoc, R"(C:\apps\plan)");
  EXPECT_EQ(ZRTBGetBundledFlag(tables()), -1);
  EXPECT_THAT(Reports(80), IsEmpty());
}

TEST_P(EveryCarrier, KeepsALongLineWhole) {
  ASSERT_EQ(ReadThrough(GetParam(), Replaced(FullTableText(), "MAP=0,", "MAP=" + std::string(3000, '0') + ',')),
            kTableOk);
  EXPECT_THAT(MapOf(tables(), 3).entries, ElementsAre(65535, 1, 0));
  EXPECT_TRUE(ZRTBIsCharMapValid(tables(), 5));
}

TEST_P(EveryCarrier, ConvertsFromTheCodePageOnlyInFilesAndOnlyOnce) {
  const ScopedCodePage western(kWesternCodePage);
  // Without the line before it, the section's line is looked at twice.
  const std::string text = Replaced(Replaced(FullTableText(), "SYSTEMEX3", "#"), "\"Cards\"", "Caf\xE9");
  ASSERT_EQ(ReadThrough(GetParam(), text), kTableOk);
  const bool is_file = GetParam() == Carrier::kFile || GetParam() == Carrier::kScript;
  EXPECT_STREQ(SystemOf(tables(), 7).sections.at(0).Name, is_file ? "Caf\xC3\xA9" : "Caf\xE9");
}

TEST_P(EveryCarrier, LetsGoOfItsFileAfterAFault) {
  EXPECT_EQ(ReadThrough(GetParam(), Replaced(FullTableText(), "APP=7", "STRAY=7")), kTableTextRefused);
  EXPECT_EQ(ReadThrough(GetParam(), FullTableText()), kTableOk);  // writes the same file anew
}

TEST_F(Carriers, PlainFileNeedsCrLfAndEndsAtCtrlZ) {
  std::string text = FullTableText();
  ASSERT_EQ(Read(Replaced(text, "TYPE=TABLE", "\x1ATYPE=TABLE")), kTableOk);
  EXPECT_EQ(ZRTBGetMainSystem(tables()), 0);

  std::erase(text, '\r');
  EXPECT_EQ(Read(text), kTableBadHeader);
  EXPECT_EQ(ReadMemory(text), kTableOk);
}

TEST_F(Carriers, ModuleAndMemoryDropALastLineWithoutAnEnd) {
  const std::string text = FullTableText();
  for (const Carrier carrier : {Carrier::kModule, Carrier::kMemory}) {
    EXPECT_EQ(ReadThrough(carrier, text.substr(0, text.find("\r\nENABLED"))), kTableBadHeader);
    EXPECT_EQ(ReadThrough(carrier, Replaced(text, "BUNDLED", std::string("\0\r\nBUNDLED", 10))), kTableBadHeader);
  }
}

TEST_F(Carriers, LineEndInMemoryIsNeverHalfACharacter) {
  const ScopedCodePage japanese(kJapaneseCodePage);
  ASSERT_EQ(ReadMemory(Replaced(FullTableText(), "NAME=More\r", "NAME=\xE3\x81\x82")), kTableOk);
  EXPECT_STREQ(ListOf(tables(), 9).head.NAME, "\xE3\x81\x82");
}

TEST_F(Carriers, FileWithoutTheTableResourceGives4) {
  EXPECT_EQ(Read(FullTableText(), TableFileType::kModule4), kTableBadHeader);
  EXPECT_EQ(Read(TableModule(FullTableText(), "_VORQ_ZTB_TABLE_NAMED"), TableFileType::kModule4), kTableBadHeader);
  EXPECT_THAT(Reports(100), IsEmpty());
}

TEST_F(Carriers, ScriptHeaderGivesTheTableName) {
  const std::string body = Literals(FullTableText()) + "0,\r\n";
  const std::pair<std::string, std::string> headers[] = {
      {"#include \"x.h\"\r\n  _VORQ_ZTB_TABLE_ABC RCDATA\r\nBEGIN\r\n", "abc"},
      {"_VORQ_ZTB_TABLE_Alone\r\nRCDATA BEGIN\r\n", "alone"},
      {"// _VORQ_ZTB_TABLE_OLD RCDATA BEGIN\r\n_VORQ_ZTB_TABLE_NEW RCDATA BEGIN\r\n", "new"},
      {"_VORQ_ZTB_TABLE_" + std::string(200, 'N') + " RCDATA BEGIN\r\n", std::string(127, 'n')},
      {"BEGIN\r\nOTHER rcdata begin\r\n", ""}};
  for (const auto& [header, name] : headers) {
    EXPECT_EQ(Read(header + body, TableFileType::kResourceScript4), kTableOk) << header;
    EXPECT_EQ(table_name_, name);
  }
}

TEST_F(Carriers, ScriptSkipsCommentsAndIndentedLiteralsAndEndsAtItsZero) {
  std::string script = Replaced(Script(FullTableText()), "\"TYPE=FIELDS",
                                "  // 0, is no end here\r\n\r\n  \"STRAY=1\\r\\n\",\r\n\"TYPE=FIELDS");
  script = Replaced(script, "\"TYPE=CHARMAP", "0,\r\n\"TYPE=TABLE\\r\\n\",\r\n\"TYPE=CHARMAP");
  ASSERT_EQ(Read(script, TableFileType::kResourceScript4), kTableOk);
  EXPECT_THAT(Reports(80), ElementsAre("***WARNING: No TYPE = TABLE found in V4 table"));
}

TEST_F(Carriers, ScriptKeepsDoubleByteCharactersWhole) {
  const ScopedCodePage japanese(kJapaneseCodePage);
  ASSERT_EQ(Read(Replaced(Script(FullTableText()), "Planner", "\x83\\x"), TableFileType::kResourceScript4), kTableOk);
  EXPECT_EQ(SystemName(), "\xE3\x82\xBDx");  // U+30BD, whose second byte is a backslash
}

TEST_F(Carriers, ScriptThatEndsEarlyIsReported) {
  EXPECT_EQ(Read("_VORQ_ZTB_TABLE_ RCDATA\r\n", TableFileType::kResourceScript3), kTableIoFailed);
  EXPECT_THAT(Reports(100), ElementsAre(kPrematureEnd));

  StartOver();
  const std::string script = Script(FullTableText());
  EXPECT_EQ(Read(script.substr(0, script.find("\"TYPE=MAPS")), TableFileType::kResourceScript4), kTableBadHeader);
  EXPECT_THAT(Reports(100), Contains(kPrematureEnd));
}

}  // namespace
}  // namespace zrbond::test
