/*
 * Turns an XML document into systems, sections and field lists in a table database. The two entry
 * points differ in where the text and its definition come from, and then both go through
 * ReadDocument to ReadSystems. That function walks the flat children of the root, groups a SYSTEM
 * with the SECTION elements after it, and builds all records of the system from attributes before
 * storing any of them. A structural fault found while building is thrown as Malformed and comes
 * out as kTableBadHeader, while systems stored before it stay in the tables.
 */
#include <cstddef>
#include <vector>

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/xml_document.h"
#include "runtime/errors/guard.h"
#include "runtime/files/modules.h"
#include "tables/formats/source_file.h"
#include "tables/formats/text/text_values.h"
#include "tables/formats/xml/system_definition.h"
#include "tables/formats/xml/xml_tables.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

using platform::XmlElement;

// Bounds the SectionType list of a SYSTEM and, since both counts must agree, the number of its
// sections.
constexpr size_t kMaxSectionTypes = 35;
// Keeps the number of fields within the int16_t that COUNT is cast to.
constexpr size_t kMaxFields = 32767;

// Decimal text after optional blanks and a sign, up to the first other character. Too many digits wrap around, and a
// minus gives the two's complement, so that a word written as signed reads back with the same bits.
uint32_t Word(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  // Empty or blank text gives 0, and so does text without a digit after its sign.
  if (i == std::string_view::npos) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  // For "-2" the digits give 2 and 0U - 2 is 0xFFFFFFFE, the same bits that "4294967294" gives.
  return negative ? 0U - value : value;
}

// The bits of Word read as signed, so "-5" comes back as -5. Callers that cast on to 16 bits keep
// the low half: "65537" ends as 1.
int32_t Integer(std::string_view text) { return static_cast<int32_t>(Word(text)); }

// Empty text gives no entries, but an empty piece between or after commas counts as 0: "3,,7,"
// gives 3, 0, 7, 0.
std::vector<int32_t> IntegerList(std::string_view text) {
  std::vector<int32_t> entries;
  if (text.empty()) return entries;
  while (true) {
    const size_t comma = text.find(',');
    // Without a further comma the length is npos, and substr then takes all that is left.
    entries.push_back(Integer(text.substr(0, comma)));
    if (comma == std::string_view::npos) return entries;
    text.remove_prefix(comma + 1);
  }
}

// A structure that the definition would refuse, in a document that was read without it.
struct Malformed {};

SystemRecord SystemHead(const XmlElement& element, size_t section_count) {
  SystemRecord head{};
  head.SysClass = static_cast<int16_t>(Integer(element.Attribute("SysClass")));
  head.SysID = static_cast<int16_t>(Integer(element.Attribute("SysID")));
  head.SysType = static_cast<int16_t>(Integer(element.Attribute("SysType")));
  head.AccessType = static_cast<int16_t>(Integer(element.Attribute("AccessType")));
  StoreText(head.SysName, element.Attribute("SysName"));
  StoreText(head.SystemCode, element.Attribute("SystemCode"));
  StoreText(head.XlateName, element.Attribute("XlateName"));
  StoreText(head.AppLoc, element.Attribute("AppLoc"));
  head.ReconcileOpt = static_cast<int16_t>(Integer(element.Attribute("ReconcileOpt")));
  head.ApptRange = static_cast<int16_t>(Integer(element.Attribute("ApptRange")));
  head.TodoRange = static_cast<int16_t>(Integer(element.Attribute("TodoRange")));
  head.SysAttrib = Word(element.Attribute("SysAttrib"));
  head.SysAttribEx = Word(element.Attribute("SysAttribEx"));

  const std::vector<int32_t> types = IntegerList(element.Attribute("SectionType"));
  // The list must name one type for each SECTION element that follows, so "3,0" before a single
  // section is refused.
  if (types.size() > kMaxSectionTypes || types.size() != section_count) throw Malformed();
  head.section_count = static_cast<int16_t>(types.size());
  // The array's own size is a second bound, which keeps the copy inside it; slots that get no
  // entry stay zero from the initialiser.
  for (size_t i = 0; i < types.size() && i < std::size(head.SectionType); ++i) {
    head.SectionType[i] = static_cast<int16_t>(types[i]);
  }
  // Unlike the section types, the number of flags is not checked: surplus entries are ignored and
  // missing ones stay zero.
  const std::vector<int32_t> flags = IntegerList(element.Attribute("ProductFlag"));
  for (size_t i = 0; i < flags.size() && i < std::size(head.ProductFlag); ++i) {
    head.ProductFlag[i] = static_cast<uint32_t>(flags[i]);
  }
  StoreText(head.IConnectorCLSID, element.Attribute("IConnectorCLSID"));
  StoreText(head.ICompanionCLSID, element.Attribute("ICompanionCLSID"));
  return head;
}

// Takes the section's own attributes only; its fields come from SectionFieldList.
SectionRecord Section(const XmlElement& element) {
  SectionRecord section{};
  section.SectionID = static_cast<uint16_t>(Integer(element.Attribute("SectionID")));
  section.SectionType = static_cast<uint16_t>(Integer(element.Attribute("SectionType")));
  section.SectionSubType = static_cast<uint16_t>(Integer(element.Attribute("SectionSubType")));
  section.AccessType = static_cast<uint16_t>(Integer(element.Attribute("AccessType")));
  StoreText(section.Name, element.Attribute("Name"));
  StoreText(section.Code, element.Attribute("Code"));
  section.DefaultOpCode = Word(element.Attribute("DefaultOpCode"));
  section.SectionAttrib = Word(element.Attribute("SectionAttrib"));
  section.SectionAttribEx = Word(element.Attribute("SectionAttribEx"));
  // A GUID that does not parse becomes all zeros and does not make the document malformed.
  section.SectionCustomGUID = platform::ParseGuid(element.Attribute("SectionCustomGUID")).value_or(Guid{});
  return section;
}

FieldRecord Field(const XmlElement& element) {
  // Any other element inside a FIELDLIST ends the whole read, not just this list.
  if (element.name != "FIELD") throw Malformed();
  FieldRecord field{};
  // The link is a position in another list, so a new field is marked as unlinked explicitly
  // instead of keeping the zero of the initialiser.
  field.map_link = kNoMapLink;
  StoreText(field.Name, element.Attribute("Name"));
  field.ItemNo = static_cast<int16_t>(Integer(element.Attribute("ItemNo")));
  StoreText(field.Label, element.Attribute("Label"));
  field.Width = Integer(element.Attribute("Width"));
  field.Type = static_cast<int16_t>(Integer(element.Attribute("Type")));
  field.Delimit = static_cast<int16_t>(Integer(element.Attribute("Delimit")));
  StoreText(field.Prefix, element.Attribute("Prefix"));
  StoreText(field.TypeDescription, element.Attribute("TypeDescription"));
  field.Order = static_cast<int16_t>(Integer(element.Attribute("Order")));
  field.MapCode = Integer(element.Attribute("MapCode"));
  field.Attribs = Word(element.Attribute("Attribs"));
  field.AttribsEx = Word(element.Attribute("AttribsEx"));
  return field;
}

FieldList SectionFieldList(const XmlElement& section) {
  // The field list has to be the first child; children after it are not looked at.
  if (section.children.empty() || section.children.front().name != "FIELDLIST") throw Malformed();
  const XmlElement& element = section.children.front();
  if (element.children.size() > kMaxFields) throw Malformed();
  FieldList list;
  StoreText(list.head.NAME, element.Attribute("Name"));
  list.head.APP = static_cast<uint16_t>(Integer(element.Attribute("AppID")));
  list.head.SECID = static_cast<uint16_t>(Integer(element.Attribute("AppSectionID")));
  list.head.SECTYPE = static_cast<uint16_t>(Integer(element.Attribute("SectionType")));
  // Stored files rely on this: the section's id, when it is given, stands where its type would be.
  list.head.SECTYPE = static_cast<uint16_t>(Integer(element.Attribute("SectionID")));
  for (const XmlElement& field : element.children) list.fields.push_back(Field(field));
  // Counted from the elements that were read, not taken from an attribute; the check on kMaxFields
  // keeps the cast from overflowing.
  list.head.COUNT = static_cast<int16_t>(list.fields.size());
  return list;
}

// The system goes in first under its own SysID. A free index is then looked up anew for each list,
// because the store before it has used up the last one found. The first error ends the work and
// leaves what was already stored.
TableError Store(TableDatabase& tables, const System& system, const std::vector<FieldList>& lists) {
  RETURN_IF_ERROR(ZRTBAddSystem(tables, system.head.SysID, system));
  for (const FieldList& list : lists) RETURN_IF_ERROR(ZRTBAddFieldList(tables, ZRTBFindFreeFieldList(tables), list));
  return kTableOk;
}

// A SYSTEM element and the SECTION elements that follow it make a system. One without sections is passed over.
TableError ReadSystems(const XmlElement& root, TableDatabase& tables) {
  // A document with another root is no error: it loads nothing and reports success.
  if (root.name != "SYSTEMS") return kTableOk;
  const std::vector<XmlElement>& children = root.children;
  try {
    // Here p is the start of a system and end is one past its last section. For SYSTEM, SECTION,
    // SECTION, SYSTEM the first round has p = 0, end = 3 and two sections, and the next round
    // starts at 3.
    for (size_t p = 0; p < children.size();) {
      size_t end = p + 1;
      while (end < children.size() && children[end].name == "SECTION") ++end;
      const size_t section_count = end - p - 1;
      // This also refuses a SECTION ahead of the first SYSTEM; later ones are taken up by the scan
      // above.
      if (children[p].name != "SYSTEM") return kTableBadHeader;
      if (section_count == 0) {
        ++p;
        continue;
      }
      System system;
      system.head = SystemHead(children[p], section_count);
      std::vector<FieldList> lists;
      // Both vectors are complete before Store is called, so a Malformed thrown here leaves
      // nothing of this system in the tables.
      for (size_t i = p + 1; i < end; ++i) {
        system.sections.push_back(Section(children[i]));
        lists.push_back(SectionFieldList(children[i]));
      }
      RETURN_IF_ERROR(Store(tables, system, lists));
      p = end;
    }
  } catch (const Malformed&) {
    return kTableBadHeader;
  }
  return kTableOk;
}

TableError ReadDocument(platform::XmlDocument& document, std::string_view bytes, bool is_utf8, TableDatabase& tables) {
  const Result parsed = is_utf8 ? document.ParseUtf8(bytes) : document.Parse(bytes);
  // The whole document has to parse before the first system is stored.
  if (Failed(parsed)) return kTableBadHeader;
  return ReadSystems(document.root(), tables);
}

// The definition beside the file, else the product's.
TableError ReadDefinition(const std::string& path, const TableLogFn& log, std::string* bytes) {
  std::string definition_path = platform::JoinPath(platform::FolderOf(path), kSystemDefinitionName);
  if (!platform::PathExists(definition_path)) {
    const std::optional<std::string> product = ReadProductFolder(platform::HostExecutable());
    if (!product) {
      Report(log, kTableLogError, "Could not retrieve product path.");
      return kXmlNoDefinition;
    }
    definition_path = platform::JoinPath(*product, kSystemDefinitionName);
    if (!platform::PathExists(definition_path)) {
      Report(log, kTableLogError, "File " + definition_path + " not found.");
      return kXmlNoDefinition;
    }
  }
  // A definition that exists beside the file but cannot be read ends here; the product's folder is
  // not tried instead.
  if (platform::ReadWholeFile(definition_path, bytes) != platform::Error::kOk) {
    Report(log, kTableLogError, "Could not read the system.DTD file " + definition_path);
    return kXmlNoDefinition;
  }
  return kTableOk;
}

}  // namespace

TableError ReadXmlTable(const std::string& path, const TableLogFn& log, TableDatabase& tables) {
  RETURN_IF_ERROR(CheckSourceExists(path, log));
  std::string definition;
  // Loaded ahead of the table file, so a missing definition is what gets reported even if the
  // table file could not be read either.
  RETURN_IF_ERROR(ReadDefinition(path, log, &definition));
  std::string bytes;
  if (platform::ReadWholeFile(path, &bytes) != platform::Error::kOk) {
    Report(log, kTableLogError, "Could not read the input file " + path);
    return kTableNotOpened;
  }
  platform::XmlDocument document({std::string(kSystemDefinitionName), std::move(definition)});
  return ReadDocument(document, bytes, /*is_utf8=*/false, tables);
}

TableError ReadXmlTableFromMemory(std::string_view text, TableDatabase& tables) {
  platform::XmlDocument document({std::string(kSystemDefinitionName), std::string(SystemDefinitionText())});
  return ReadDocument(document, text, /*is_utf8=*/true, tables);
}

}  // namespace zrbond
