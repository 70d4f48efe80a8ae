/*
 * Parses short XML texts with a definition held in memory, and writes trees back as text. A
 * document is validated when its DOCTYPE names that definition; one without a DOCTYPE need only be
 * well-formed. The tree is reached through root(), which Parse fills and a test may assign before
 * it calls Serialize.
 */
#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

// A LIST holds ITEMs, an ITEM at most one PART, and only ITEM has attributes. The encoding tests
// put Name on LIST, which passes only because they have no DOCTYPE.
constexpr char kDefinition[] =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<!ELEMENT LIST (ITEM*)> <!ELEMENT ITEM (PART?)> <!ELEMENT PART EMPTY>\n"
    "<!ATTLIST ITEM Name CDATA #IMPLIED Size CDATA #IMPLIED>";

// Turns a body into one that is validated. "List.dtd" differs in case from the "list.dtd" of the
// fixture and must still match it.
std::string WithDoctype(const std::string& body) { return "<!DOCTYPE LIST SYSTEM \"List.dtd\">" + body; }

class XmlDocumentTest : public testing::Test {
 protected:
  XmlDocument document_{{"list.dtd", kDefinition}};
};

TEST_F(XmlDocumentTest, KeepsElementsAndTheirAttributes) {
  // An empty internal subset, "[]", is accepted, while subsets that declare entities are refused
  // further down. Comments and the white space between elements leave nothing in the tree.
  ASSERT_EQ(document_.Parse(
                "<?xml version='1.0' encoding='utf-8' ?>\r\n<!-- first -->\n<!DOCTYPE LIST SYSTEM 'LIST.DTD' []>\n"
                "<LIST>\n <ITEM Name='a &amp; &#x65E5; é' Size=''> <!-- c --> <PART/> </ITEM>\n <ITEM/></LIST>\n"),
            kOk);
  const XmlElement& root = document_.root();
  EXPECT_EQ(root.name, "LIST");
  ASSERT_EQ(root.children.size(), 2U);
  EXPECT_EQ(root.children[0].Attribute("Name"), "a & 日 é");
  EXPECT_EQ(root.children[0].Attribute("Size"), "");
  ASSERT_EQ(root.children[0].children.size(), 1U);
  EXPECT_EQ(root.children[0].children[0].name, "PART");
  EXPECT_TRUE(root.children[1].attributes.empty());
}

TEST_F(XmlDocumentTest, ReadsTheEncodingThatAFileHas) {
  const std::u16string wide = u"\uFEFF<?xml version='1.0' encoding='UTF-16'?><LIST Name='é'/>";
  const std::string declared_western = "<?xml version=\"1.0\" encoding = \"Windows-1252\"?>";
  // One document in three forms: UTF-16 with a byte order mark, UTF-8 with a mark and no
  // declaration, and Windows-1252 known only from its declaration.
  for (const std::string& bytes :
       {std::string(reinterpret_cast<const char*>(wide.data()), 2 * wide.size()),
        std::string("\xEF\xBB\xBF<LIST Name='é'/>"), declared_western + "<LIST Name='\xE9'/>"}) {
    EXPECT_EQ(document_.Parse(bytes), kOk);
    EXPECT_EQ(document_.root().Attribute("Name"), "é");
  }
  // ParseUtf8 overrides the declared encoding. Read as Windows-1252, the two bytes of é would
  // become two characters.
  EXPECT_EQ(document_.ParseUtf8(declared_western + "<LIST Name='é'/>"), kOk);
  EXPECT_EQ(document_.root().Attribute("Name"), "é");
}

TEST_F(XmlDocumentTest, ValidatesOnlyADocumentThatNamesTheDefinition) {
  // Each body is well-formed but breaks the definition: a PART directly in LIST, an undeclared
  // attribute, a wrong root and text where only elements may stand.
  for (const char* body : {"<LIST><PART/></LIST>", "<LIST><ITEM Colour='1'/></LIST>", "<ITEM/>", "<LIST>text</LIST>"}) {
    EXPECT_EQ(document_.Parse(body), kOk) << body;
    EXPECT_EQ(document_.Parse(WithDoctype(body)), E_FAIL) << body;
    // The parse before this one succeeded and filled the tree, so an empty name shows that a
    // failure clears it.
    EXPECT_EQ(document_.root().name, "");
  }
  // These fail without any definition: no root, an unclosed root, two roots, a byte that is not
  // UTF-8 and an unknown entity.
  for (const char* text : {"", "<LIST>", "<LIST/><LIST/>", "<LIST Name='\xE9'/>", "<LIST Name='&unknown;'/>"}) {
    EXPECT_EQ(document_.Parse(text), E_FAIL) << text;
  }
}

TEST_F(XmlDocumentTest, OpensNothingAndExpandsNothing) {
  const test::TempFolder folder;
  // Relative names resolve against this folder, where both files exist. A refusal therefore can't
  // come from a file that was merely not found.
  const test::ScopedCurrentFolder current(folder.path());
  folder.Write("other.dtd", kDefinition);
  folder.Write("items.xml", "<ITEM/>");
  std::string deep;
  // The nesting is well-formed and has no DOCTYPE to be validated against, so its refusal comes
  // from its depth of 5000.
  for (int i = 0; i < 5000; ++i) deep = "<A>" + deep + "</A>";

  // The texts refer to other files, an address or entities. The one with entities "a" and "b"
  // needs nothing from outside, as &b; would just become "aaaa", and is still refused.
  const std::string hostile[] = {
      "<!DOCTYPE LIST SYSTEM 'other.dtd'><LIST/>",
      "<!DOCTYPE LIST SYSTEM 'http://127.0.0.1:9/list.dtd'><LIST/>",
      "<!DOCTYPE LIST SYSTEM 'list.dtd' [<!ENTITY e SYSTEM 'items.xml'>]><LIST>&e;</LIST>",
      "<!DOCTYPE LIST [<!ENTITY % p SYSTEM 'other.dtd'>%p;]><LIST/>",
      "<!DOCTYPE LIST SYSTEM 'list.dtd' [<!ENTITY a 'aa'><!ENTITY b '&a;&a;'>]><LIST><ITEM Name='&b;'/></LIST>",
      "<?xml version='1.0' encoding='UTF-7'?>+ADw-!DOCTYPE LIST SYSTEM 'other.dtd'><LIST/>",
      deep,
  };
  for (const std::string& text : hostile) EXPECT_EQ(document_.Parse(text), E_FAIL) << text.substr(0, 100);

  // The definition given to the constructor is held to the same rule, and the failure shows at
  // Parse.
  XmlDocument with_hostile_definition({"list.dtd", "<!ENTITY % p SYSTEM 'other.dtd'>%p;"});
  EXPECT_EQ(with_hostile_definition.Parse(WithDoctype("<LIST/>")), E_FAIL);
}

TEST_F(XmlDocumentTest, WritesOnlyAValidDocumentAndLosesNoCharacter) {
  // Tab, CR and LF must be written as numeric references, because an XML reader turns them into
  // spaces when they stand bare in an attribute.
  const std::string name = "<é> & \"x\"\t\r\n";
  document_.root() = {.name = "LIST", .children = {{"ITEM", {{"Size", "1"}, {"Name", name}}, {{"PART"}}}}};
  std::string text;
  ASSERT_EQ(document_.Serialize(&text), kOk);
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE LIST SYSTEM \"list.dtd\">\r\n<LIST>"
            "<ITEM Size=\"1\" Name=\"&lt;é&gt; &amp; &quot;x&quot;&#9;&#13;&#10;\"><PART/></ITEM></LIST>");
  ASSERT_EQ(document_.Parse(text), kOk);
  EXPECT_EQ(document_.root().children.at(0).Attribute("Name"), name);

  // PART may stand only in ITEM, so Serialize has to validate the tree before it gives out text.
  document_.root() = {.name = "LIST", .children = {{"PART"}}};
  EXPECT_EQ(document_.Serialize(&text), E_FAIL);
  // XML 1.0 has no way to write U+0001, not even as a reference, so the only honest answer is a
  // failure.
  document_.root() = {.name = "LIST", .children = {{"ITEM", {{"Name", "\x01"}}}}};
  EXPECT_EQ(document_.Serialize(&text), E_FAIL);
}

}  // namespace
}  // namespace zrbond::platform
