/*
 * Checks that tables survive being read from and written to XML, and that malformed or unwelcome
 * documents are turned away. Document and Section assemble the input, ReadXml passes it to the
 * memory reader, and the tables inherited from the fixture receive the result, which a test
 * inspects directly or writes out again and cuts up with Lines. StartOver comes between documents
 * where the next one must meet empty tables. A definition has to be on disk: beside the document
 * for reading a file, in the current folder for writing, so the fixture makes its own temporary
 * folder the current one.
 */
#include "tables/formats/xml/xml_tables.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "support/environment.h"
#include "tables/formats/read_fixture.h"
#include "tables/formats/table_snapshot.h"
#include "tables/formats/xml/system_definition.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The name differs in case from the system.dtd that the fixture writes, so each valid document
// also shows that the lookup ignores case.
constexpr char kDoctype[] = "<?xml version='1.0' encoding='utf-8' ?><!DOCTYPE SYSTEMS SYSTEM \"System.dtd\">";

std::string Document(const std::string& systems) { return kDoctype + ("<SYSTEMS>" + systems + "</SYSTEMS>"); }

// A section follows its system as a sibling and is not nested in it. The list carries its type
// twice, as SectionType and as SectionID, and both are 3 here.
std::string Section(const std::string& attributes, const std::string& fields) {
  return "<SECTION " + attributes +
         "><FIELDLIST Name='List' AppID='2' AppSectionID='1' SectionType='3' SectionID='3'>" + fields +
         "</FIELDLIST></SECTION>";
}

// Splits at CRLF alone, so a bare line feed would stay inside a line and fail the comparisons.
// Without a further CRLF, end becomes the text size and start passes it, which ends the loop:
// "a\r\nb" gives start 0, 3 and 6, and two lines. A text that ends in CRLF yields a last empty
// line, which is how lines.back() would reveal a trailing line break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Works in the current folder, where the writer looks for the definition.
class XmlTables : public ReadFixture {
 protected:
  // The folder belongs to the base class, so it exists before current_ enters it and outlives
  // current_ on the way out.
  XmlTables() { folder_.Write("system.dtd", SystemDefinitionText()); }

  TableError ReadXml(const std::string& document) { return ReadMemory(document, TableFileType::kMemoryXml); }

  ScopedCurrentFolder current_{folder_.path()};
};

TEST_F(XmlTables, ShippedDefinitionIsTheBuiltInOne) {
  EXPECT_EQ(ReadFileText(BuiltFile("system.dtd")), SystemDefinitionText());
}

TEST_F(XmlTables, WrittenDocumentIsValidAndOneTagToALine) {
  ASSERT_EQ(Read(FullTableText()), kTableOk);
  const std::string path = folder_.Path("tables.xml");
  ASSERT_EQ(WriteXmlTable(tables(), path, nullptr), kTableOk);
  const std::string text = ReadFileText(path);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 14U);
  EXPECT_EQ(lines[2], "<SYSTEMS>");
  // Numbers are written as signed 32-bit values: -2147483646 is 0x80000002, and the -1 that ends
  // ProductFlag is 0xFFFFFFFF. SectionType names one type for each section of the system,
  // separated by commas.
  EXPECT_THAT(lines[3], testing::StartsWith("<SYSTEM SysClass=\"1\" SysID=\"7\" SysType=\"5\" AccessType=\"7\" "
                                            "SysName=\"Planner\" SystemCode=\"PL\" XlateName=\"PLAN\" "
                                            "AppLoc=\"C:\\apps\\plan\" ReconcileOpt=\"3\" ApptRange=\"1\" "
                                            "TodoRange=\"2\" SysAttrib=\"-2147483646\" SysAttribEx=\"0\" "
                                            "SectionType=\"3,3\" ProductFlag=\"1,2,3,4,5,6,7,-1\" "));
  EXPECT_THAT(lines[4], testing::StartsWith("    <SECTION SectionID=\"1\" SectionType=\"3\" "));
  EXPECT_THAT(lines[5], testing::StartsWith("        <FIELDLIST Name=\"Cards, all of them\" AppID=\"7\" "
                                            "AppSectionID=\"1\" SectionType=\"3\" SectionID=\"3\">"));
  // The comma in the name needs no escaping here, and a width of 70000 shows that values beyond 16
  // bits are written whole.
  EXPECT_THAT(lines[6], testing::StartsWith("            <FIELD Name=\"Last, First\" ItemNo=\"1\" Label=\"Who\" "
                                            "Width=\"70000\" Type=\"65\" Delimit=\"13\" "));
  EXPECT_EQ(lines[9], "        </FIELDLIST>");
  EXPECT_EQ(lines[10], "    </SECTION>");
  EXPECT_EQ(lines.back(), "</SYSTEMS>");

  // The check by an outside validator is left out where xmllint is not installed, so the test can
  // pass without it. Both commands run in the fixture's folder, the current one, where tables.xml
  // was written.
  if (!kOnWindows && std::system("command -v xmllint >/dev/null") == 0) {
    // Under the name that the document gives it, and by a relative path, since xmllint takes a path for a URI.
    EXPECT_EQ(std::system("cp system.dtd System.dtd && xmllint --noout --valid tables.xml"), 0);
  }
}

TEST_F(XmlTables, EmptyTablesAndEmptyListsKeepTheLayout) {
  // Nothing has been read yet, so the root element has no content, but its two tags still take a
  // line each.
  ASSERT_EQ(WriteXmlTable(tables(), folder_.Path("empty.xml"), nullptr), kTableOk);
  EXPECT_THAT(folder_.Read("empty.xml"), testing::EndsWith("\r\n<SYSTEMS>\r\n</SYSTEMS>"));

  ASSERT_EQ(ReadXml(Document("<SYSTEM SysID='2' SysName='a &gt; b' SectionType='3'/>" +
                             Section("SectionID='1' SectionType='3'", ""))),
            kTableOk);
  ASSERT_EQ(WriteXmlTable(tables(), folder_.Path("one.xml"), nullptr), kTableOk);
  const std::vector<std::string> lines = Lines(folder_.Read("one.xml"));
  // The eight lines are two of prologue, the opening root tag, SYSTEM, SECTION, the self-closing
  // FIELDLIST, and the closing tags of the section and the root. The escaped name is decoded on
  // reading and must be escaped again on writing.
  ASSERT_EQ(lines.size(), 8U) << folder_.Read("one.xml");
  EXPECT_THAT(lines[3], HasSubstr("SysName=\"a &gt; b\""));
  EXPECT_THAT(lines[5], testing::MatchesRegex("        <FIELDLIST .*/>"));
  EXPECT_EQ(lines[6], "    </SECTION>");
}

TEST_F(XmlTables, ReadsValuesAsTheFormatGivesThem) {
  const std::string label(40, 'L');
  // Numbers are read leniently: ' 2' gives 2 and '1x' gives 1. Both 4294967295 and -1 fill all 32
  // bits, so unsigned and signed spellings of one value are accepted alike.
  ASSERT_EQ(ReadXml(Document("<SYSTEM SysID='3'/>"  // without sections, so passed over
                             "<SYSTEM SysID=' 2' SysAttrib='4294967295' SectionType='3' ProductFlag='1,2,12345678901'"
                             " SysName='D\xC3\xA9sk'/>" +
                             Section("SectionID='1' SectionType='3' SectionCustomGUID="
                                     "'{01020304-0506-0708-090A-0B0C0D0E0F10}'",
                                     "<FIELD Name='Who' Label='" + label + "' Attribs='-1' Type='65' ItemNo='1x'/>"))),
            kTableOk);
  EXPECT_THAT(UsedSystemIds(tables()), ElementsAre(2));
  System system;
  ASSERT_EQ(ZRTBReadSystem(tables(), 2, &system), kTableOk);
  EXPECT_EQ(system.head.SysAttrib, 0xFFFFFFFF);
  EXPECT_STREQ(system.head.SysName, "Désk");
  EXPECT_EQ(system.head.ProductFlag[0], 1U);
  EXPECT_EQ(system.head.ProductFlag[1], 2U);
  // Only the low 32 bits are kept: 12345678901 less twice 4294967296 is 3755744309. Elements that
  // the attribute does not mention stay 0.
  EXPECT_EQ(system.head.ProductFlag[2], static_cast<uint32_t>(12345678901ULL));
  EXPECT_EQ(system.head.ProductFlag[3], 0U);
  EXPECT_EQ(system.head.SectionType[0], 3);
  EXPECT_EQ(system.sections.at(0).SectionCustomGUID.data1, 0x01020304U);

  FieldList list;
  ASSERT_EQ(ZRTBReadFieldList(tables(), 0, &list), kTableOk);
  EXPECT_EQ(list.head.SECID, 1);
  EXPECT_EQ(list.head.SECTYPE, 3);
  ASSERT_EQ(list.fields.size(), 1U);
  // A label that is too long is cut, not refused: 31 of the 40 letters remain, followed by the
  // terminator.
  EXPECT_EQ(std::string(list.fields[0].Label), label.substr(0, 31));
  EXPECT_EQ(list.fields[0].Attribs, 0xFFFFFFFF);
  EXPECT_EQ(list.fields[0].ItemNo, 1);
  EXPECT_EQ(list.fields[0].map_link, kNoMapLink);

  StartOver();
  ASSERT_EQ(ReadXml(Document("<SYSTEM SysID='2' SectionType='3'/><SECTION SectionID='1'><FIELDLIST SectionType='3' "
                             "SectionID='5'/></SECTION>")),
            kTableOk);
  ASSERT_EQ(ZRTBReadFieldList(tables(), 0, &list), kTableOk);
  // Where the two attributes disagree, SectionID gives the type and SectionType is disregarded.
  // The section here also shows that its own SectionType may be absent.
  EXPECT_EQ(list.head.SECTYPE, 5);
}

TEST_F(XmlTables, RefusesWhatTheFormatDoesNot) {
  std::string many_fields;
  for (int i = 0; i < 32768; ++i) many_fields += "<FIELD/>";
  // In order: a section before any system, two announced types with one section, a section without
  // a list, an undeclared attribute, a list of 32768 fields, and two documents without a DOCTYPE,
  // the last one cut off inside a tag.
  const std::string refused[] = {
      Document("<SECTION/>"),
      Document("<SYSTEM SysID='2' SectionType='3,4'/>" + Section("SectionID='1'", "")),
      Document("<SYSTEM SysID='2' SectionType='3'/><SECTION SectionID='1'/>"),
      Document("<SYSTEM SysID='2' SectionType='3' Colour='red'/>" + Section("SectionID='1'", "")),
      Document("<SYSTEM SysID='2' SectionType='3'/>" + Section("SectionID='1'", many_fields)),
      "<SYSTEMS><SECTION/></SYSTEMS>",  // read without validation, still not a system
      "<SYSTEMS><SYSTEM",
  };
  for (const std::string& document : refused) {
    StartOver();
    EXPECT_EQ(ReadXml(document), kTableBadHeader) << document.substr(0, 200);
    EXPECT_THAT(UsedSystemIds(tables()), IsEmpty());
  }
  // The second system repeats an ID. The error does not undo what came before it, so system 2 from
  // the first half stays in the tables. A caller must not take an error to mean that the tables
  // are unchanged.
  EXPECT_EQ(ReadXml(Document("<SYSTEM SysID='2' SectionType='3'/>" + Section("SectionID='1'", "") +
                             "<SYSTEM SysID='2' SectionType='3'/>" + Section("SectionID='2'", ""))),
            kTableBadId);
  EXPECT_THAT(UsedSystemIds(tables()), ElementsAre(2));
  EXPECT_EQ(ReadTablesFromMemory(nullptr, tables(), TableFileType::kMemoryXml), kTableNotOpened);
}

TEST_F(XmlTables, OpensNoOtherFileAndExpandsNothing) {
  // The other definition has the right content and really exists, so its refusal comes from the
  // name and not from a failed load.
  folder_.Write("other.dtd", SystemDefinitionText());
  folder_.Write("secret.txt", "secret");
  const std::string system = "<SYSTEM SysID='2' SysName='&e;' SectionType='3'/>" + Section("SectionID='1'", "");
  // The last document would expand to a mere 4 times 8, or 32, letters, so even a tiny entity of
  // the document's own is refused. Each text goes through both the file and the memory reader,
  // since both must hold to the same rule.
  const std::string hostile[] = {
      "<!DOCTYPE SYSTEMS SYSTEM 'other.dtd'><SYSTEMS/>",
      "<!DOCTYPE SYSTEMS SYSTEM 'http://127.0.0.1:9/system.dtd'><SYSTEMS/>",
      "<!DOCTYPE SYSTEMS SYSTEM 'system.dtd' [<!ENTITY e SYSTEM 'secret.txt'>]><SYSTEMS>" + system + "</SYSTEMS>",
      "<!DOCTYPE SYSTEMS SYSTEM 'system.dtd' [<!ENTITY a 'aaaaaaaa'><!ENTITY e '&a;&a;&a;&a;'>]><SYSTEMS>" + system +
          "</SYSTEMS>",
  };
  for (const std::string& document : hostile) {
    StartOver();
    EXPECT_EQ(ReadPath(folder_.Write("hostile.xml", document), TableFileType::kXml), kTableBadHeader) << document;
    EXPECT_EQ(ReadXml(document), kTableBadHeader) << document;
    EXPECT_THAT(UsedSystemIds(tables()), IsEmpty());
  }
}

TEST_F(XmlTables, DefinitionMustBeAtHand) {
  const TempFolder elsewhere;
  // The current folder has a definition at this point, yet the read fails, because a file's
  // definition is sought in the folder of that file.
  const std::string path = elsewhere.Write("tables.xml", Document(""));
  EXPECT_EQ(ReadPath(path, TableFileType::kXml), kXmlNoDefinition);
  EXPECT_THAT(Reports(100), Contains("Could not retrieve product path."));
  elsewhere.Write("SYSTEM.DTD", SystemDefinitionText());
  EXPECT_EQ(ReadPath(path, TableFileType::kXml), kTableOk);

  std::vector<std::string> reports;
  const TableLogFn log = [&reports](int, const char* text) { reports.emplace_back(text); };
  // The writer goes by the current folder, so that has to change as well as the definition being
  // removed. Being declared after elsewhere, this object is destroyed first and leaves the folder
  // before its TempFolder goes.
  const ScopedCurrentFolder no_definition(elsewhere.Path(""));
  ASSERT_EQ(platform::RemoveFile(elsewhere.Path("SYSTEM.DTD")), platform::Error::kOk);
  EXPECT_EQ(WriteXmlTable(tables(), elsewhere.Path("out.xml"), log), kXmlNoDefinition);
  EXPECT_THAT(reports, ElementsAre("File system.dtd not found."));
  // A failed write must leave no partial file behind.
  EXPECT_FALSE(elsewhere.Has("out.xml"));
}

}  // namespace
}  // namespace zrbond::test
