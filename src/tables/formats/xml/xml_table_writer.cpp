/*
 * Builds an XML document from a table database and writes it to a file with one tag to a line.
 * WriteXmlTable loads the definition, has AppendSystems fill the root, serializes the document and
 * passes the text through LaidOut. Each system becomes a SYSTEM element with its SECTION elements
 * after it as siblings, and a field list found for a section becomes the child of that SECTION.
 * The target is written last, so any earlier error leaves an existing file as it was.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/xml_document.h"
#include "runtime/errors/guard.h"
#include "tables/formats/xml/system_definition.h"
#include "tables/formats/xml/xml_tables.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

using platform::XmlElement;

// As the document type declaration names it; the name compares without regard to case.
constexpr std::string_view kDeclaredDefinitionName = "System.dtd";
// Spaces for each level of depth.
constexpr size_t kIndentStep = 4;

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  // The bound N matters for a field filled to its last byte: it has no terminating null, and
  // strnlen then stops at the array's end.
  return {field, strnlen(field, N)};
}

// Numbers go out as signed decimal text of their field, so a word with its high bit set is negative.
std::string Number(int32_t value) { return std::to_string(value); }
// 0x80000000 goes out as -2147483648, which the reader turns back into the same bits.
std::string Word(uint32_t value) { return Number(static_cast<int32_t>(value)); }

// Joins the values with commas and no blanks, so 3 and 0 give "3,0"; no values give empty text.
template <typename Values>
std::string NumberList(const Values& values) {
  std::string list;
  for (const auto value : values) {
    // Empty text marks the first value reliably, since each number adds at least one character.
    if (!list.empty()) list += ',';
    list += Number(static_cast<int32_t>(value));
  }
  return list;
}

XmlElement SystemElement(const System& system) {
  const SystemRecord& head = system.head;
  std::vector<int64_t> types;
  // Taken from the sections themselves, not from the head's own SectionType. The list therefore
  // has as many entries as SECTION elements follow, which the reader insists on.
  for (const SectionRecord& section : system.sections) types.push_back(section.SectionType);
  std::vector<int64_t> flags;
  // The whole array goes out, trailing zeros included, with each word as signed like the other
  // words.
  for (const uint32_t word : head.ProductFlag) flags.push_back(static_cast<int32_t>(word));
  return {.name = "SYSTEM",
          .attributes = {{"SysClass", Number(head.SysClass)},
                         {"SysID", Number(head.SysID)},
                         {"SysType", Number(head.SysType)},
                         {"AccessType", Number(head.AccessType)},
                         {"SysName", FieldText(head.SysName)},
                         {"SystemCode", FieldText(head.SystemCode)},
                         {"XlateName", FieldText(head.XlateName)},
                         {"AppLoc", FieldText(head.AppLoc)},
                         {"ReconcileOpt", Number(head.ReconcileOpt)},
                         {"ApptRange", Number(head.ApptRange)},
                         {"TodoRange", Number(head.TodoRange)},
                         {"SysAttrib", Word(head.SysAttrib)},
                         {"SysAttribEx", Word(head.SysAttribEx)},
                         {"SectionType", NumberList(types)},
                         {"ProductFlag", NumberList(flags)},
                         {"IConnectorCLSID", FieldText(head.IConnectorCLSID)},
                         {"ICompanionCLSID", FieldText(head.ICompanionCLSID)}}};
}

// Makes the attributes only; AppendSystems adds the field list as a child.
XmlElement SectionElement(const SectionRecord& section) {
  return {.name = "SECTION",
          .attributes = {{"SectionID", Number(section.SectionID)},
                         {"SectionType", Number(section.SectionType)},
                         {"SectionSubType", Number(section.SectionSubType)},
                         {"AccessType", Number(section.AccessType)},
                         {"Name", FieldText(section.Name)},
                         {"Code", FieldText(section.Code)},
                         {"DefaultOpCode", Word(section.DefaultOpCode)},
                         {"SectionAttrib", Word(section.SectionAttrib)},
                         {"SectionAttribEx", Word(section.SectionAttribEx)},
                         {"SectionCustomGUID", platform::GuidToText(section.SectionCustomGUID)}}};
}

// Fields keep their order. Their map_link is not written, and the reader starts each field
// unlinked.
XmlElement FieldListElement(const FieldList& list) {
  // SECTYPE goes out under two names because the reader ends up taking it from SectionID; a list
  // written here therefore gets its type back.
  XmlElement element = {.name = "FIELDLIST",
                        .attributes = {{"Name", FieldText(list.head.NAME)},
                                       {"AppID", Number(list.head.APP)},
                                       {"AppSectionID", Number(list.head.SECID)},
                                       {"SectionType", Number(list.head.SECTYPE)},
                                       {"SectionID", Number(list.head.SECTYPE)}}};
  for (const FieldRecord& field : list.fields) {
    element.children.push_back({.name = "FIELD",
                                .attributes = {{"Name", FieldText(field.Name)},
                                               {"ItemNo", Number(field.ItemNo)},
                                               {"Label", FieldText(field.Label)},
                                               {"Width", Number(field.Width)},
                                               {"Type", Number(field.Type)},
                                               {"Delimit", Number(field.Delimit)},
                                               {"Prefix", FieldText(field.Prefix)},
                                               {"TypeDescription", FieldText(field.TypeDescription)},
                                               {"Order", Number(field.Order)},
                                               {"MapCode", Number(field.MapCode)},
                                               {"Attribs", Word(field.Attribs)},
                                               {"AttribsEx", Word(field.AttribsEx)}}});
  }
  return element;
}

// The field list of each section: the first, by index, of the section's system and type and with its id. Each list
// is read once here, so that the time taken grows with the tables, not with sections times lists.
std::map<std::tuple<int, int, int>, int> SectionFieldLists(TableDatabase& tables) {
  std::map<std::tuple<int, int, int>, int> indexes;
  for (const int index : UsedFieldListIndexes(tables)) {
    FieldList list;
    if (ZRTBReadFieldList(tables, index, &list) != kTableOk) continue;  // passed over, as a search would
    // An existing key is left alone by try_emplace, so with several lists for one section the
    // first one stays. Plain assignment would keep the last.
    indexes.try_emplace(
        {ZRTBGetFieldListSystemId(tables, index), ZRTBGetFieldListSectionType(tables, index), list.head.SECID}, index);
  }
  return indexes;
}

// On an error the root is left partly filled, and the caller then writes no file.
TableError AppendSystems(TableDatabase& tables, XmlElement* root) {
  const std::vector<int> ids = UsedSystemIds(tables);
  // The count is raised to at least 0 before the cast, because a negative one would become a huge
  // size_t and no longer limit anything.
  const size_t count = std::min(ids.size(), static_cast<size_t>(std::max(ZRTBGetSystemCount(tables), 0)));
  const std::map<std::tuple<int, int, int>, int> lists = SectionFieldLists(tables);
  for (size_t i = 0; i < count; ++i) {
    // A length of 0 for a listed id is taken as a failed lookup and ends the export.
    if (ZRTBGetSystemLength(tables, ids[i]) == 0) return ZRTBGetLastError(tables);
    System system;
    RETURN_IF_ERROR(ZRTBReadSystem(tables, ids[i], &system));
    root->children.push_back(SystemElement(system));
    for (const SectionRecord& section : system.sections) {
      XmlElement element = SectionElement(section);
      // The key has the order that SectionFieldLists uses: system, section type, section id.
      const auto found = lists.find({ids[i], section.SectionType, section.SectionID});
      FieldList list;
      if (found != lists.end() && ZRTBReadFieldList(tables, found->second, &list) == kTableOk) {
        element.children.push_back(FieldListElement(list));
      }
      // Moved only after the child is attached, since element is empty of use from here on.
      root->children.push_back(std::move(element));
    }
  }
  return kTableOk;
}

// One tag to a line, indented by its depth below the root. Values hold no ">", since the document escapes it.
std::string LaidOut(std::string_view text) {
  // All text ahead of the root tag is kept as it stands. With the "<" in the search, the bare root
  // name in a document type declaration does not match.
  const size_t prolog_end = text.find("<SYSTEMS");
  std::string laid_out(text.substr(0, prolog_end));
  text.remove_prefix(prolog_end);
  size_t depth = 0;
  bool first_inside = true;
  while (!text.empty()) {
    // Each piece runs through the next ">", so the layout counts on text made of tags alone;
    // characters between two tags would be joined to the tag after them.
    const size_t end = text.find('>') + 1;
    const std::string_view tag = text.substr(0, end);
    text.remove_prefix(end);
    const bool is_end_tag = tag.starts_with("</");
    // Lowered before the indent is added, so that an end tag lines up with its start tag. A start
    // tag raises the depth only at the end of the round, for the tags inside it.
    if (is_end_tag) --depth;
    const bool is_first_system = first_inside && depth == 1 && tag.starts_with("<SYSTEM ");
    // The first SYSTEM after the root gets no indent. Later SYSTEM and SECTION tags get 4 spaces,
    // FIELDLIST 8 and FIELD 12.
    if (depth > 0 && !is_first_system) laid_out.append(kIndentStep * depth, ' ');
    if (depth > 0) first_inside = false;
    laid_out += tag;
    // The root's end tag closes the file without a line break.
    if (!(is_end_tag && depth == 0)) laid_out += "\r\n";
    // A tag that closes itself opens no level, so the next tag stays at the same depth.
    if (!is_end_tag && !tag.ends_with("/>")) ++depth;
  }
  return laid_out;
}

}  // namespace

TableError WriteXmlTable(TableDatabase& tables, const std::string& path, const TableLogFn& log) {
  std::string definition;
  if (platform::ReadWholeFile(kSystemDefinitionName, &definition) != platform::Error::kOk) {
    Report(log, kTableLogError, "File " + std::string(kSystemDefinitionName) + " not found.");
    return kXmlNoDefinition;
  }
  Report(log, kTableLogProgress, "ZRTB file version:  4");
  Report(log, kTableLogRecord, "ZRTB last base map:  " + std::to_string(tables.header().last_base_map));
  // These sizes are fixed text and are not computed from the records, so a change of a record's
  // layout does not show up here by itself.
  Report(log, kTableLogField,
         "# System record size: 1536\n# Section record size: 276\n# Field list record size: 240\n"
         "# Field record size: 164\n# Config. record size: 20\n# Field map record size: 76\n"
         "# CharMap record size: 325");

  // The definition is registered under the declared spelling, not under the name it was read by.
  platform::XmlDocument document({std::string(kDeclaredDefinitionName), std::move(definition)});
  document.root().name = "SYSTEMS";
  RETURN_IF_ERROR(AppendSystems(tables, &document.root()));
  std::string text;
  // Validity is settled here, before the target file is touched.
  if (Failed(document.Serialize(&text))) {
    Report(log, kTableLogError, "The tables make no valid XML document for " + path);
    return kTableBadHeader;
  }
  if (platform::WriteWholeFile(path, LaidOut(text)) != platform::Error::kOk) {
    Report(log, kTableLogError, "Failure writing target XML file " + path);
    return kTableBadHeader;
  }
  return kTableOk;
}

}  // namespace zrbond
