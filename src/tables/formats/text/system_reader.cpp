// A system in table text: its SYSTEM line, the three SYSTEMEX lines of version 4, and one SECTION line for each
// section.
#include <type_traits>

#include "platform/guid.h"
#include "runtime/errors/guard.h"
#include "tables/formats/text/record_readers.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

constexpr int16_t kMaxSystemType = 23;
constexpr int16_t kMaxReconcileOption = 8;
constexpr int16_t kMaxRange = 2;
constexpr int16_t kMaxAccessType = 8;
constexpr int16_t kMaxSections = 113;  // keeps the record below 32 KiB

void ReadIdentity(TextReader& reader, RecordLine& line, SystemRecord* head) {
  head->SysID = line.Short("system ID");
  reader.Require(head->SysID != 0, "Invalid system ID");
  head->SysClass = line.Short("system class");
  reader.Require(head->SysClass >= 0, "Invalid system class");
  head->SysType = line.ShortUpTo(kMaxSystemType, "system type");
  reader.StoreName(head->SysName, CopyUnquoted(line.Text("system name")), "System name");
  reader.Note(kTableLogProgress, "   System " + std::to_string(head->SysID) + ": " + head->SysName);
  StoreText(head->XlateName, line.Text());
  if (head->XlateName[0] == '\0') reader.Note(kTableLogWarning, "***ERROR: Missing translator name");
  StoreText(head->extra_name, line.Text());
}

void ReadSettings(RecordLine& line, SystemRecord* head) {
  head->ReconcileOpt = line.ShortUpTo(kMaxReconcileOption, "reconciliation option");
  head->ApptRange = line.ShortUpTo(kMaxRange, "appointment range", /*required=*/false);
  head->TodoRange = line.ShortUpTo(kMaxRange, "to-do range", /*required=*/false);
  StoreText(head->AppLoc, line.Text());
  head->extra_number = line.Short();
  StoreText(head->SystemCode, line.Text("section title"));  // the message is fixed, though it names the wrong thing
  head->AccessType = line.ShortUpTo(kMaxAccessType, "system access type");
  line.Text();  // reserved
  head->SysAttrib = line.Hexadecimal("system attributes");
  head->char_map_ids[0] = line.Short();
  head->char_map_ids[1] = line.Short();
  head->section_count = line.Short();
}

std::optional<RecordLine> ExtensionLine(TextReader& reader, const std::string& key) {
  std::optional<RecordLine> line = reader.OptionalLine(key);
  if (!line) reader.Note(kTableLogWarning, "***WARNING: Expected " + key + " record in a version 4 file");
  return line;
}

void ReadProductFlags(TextReader& reader, SystemRecord* head) {
  constexpr size_t kWords = std::extent_v<decltype(SystemRecord::ProductFlag)>;
  std::optional<RecordLine> line = ExtensionLine(reader, "SYSTEMEX1");
  if (!line) return;
  reader.Require(line->Hexadecimal("product flag") == kWords, "Invalid Product Flag count");
  for (size_t i = 0; i < kWords; ++i) head->ProductFlag[i] = line->Hexadecimal("product flag");
}

void ReadClasses(TextReader& reader, SystemRecord* head) {
  std::optional<RecordLine> line = ExtensionLine(reader, "SYSTEMEX2");
  if (!line) return;
  head->nIDofSavedCopy = line->Short("nIDofSavedCopy");
  head->nTBD1 = static_cast<uint32_t>(line->Decimal("nTBD1"));
  head->nTBD2 = static_cast<uint32_t>(line->Decimal("nTBD3"));  // the fixed messages have these two names swapped
  head->nTBD3 = static_cast<uint32_t>(line->Decimal("nTBD2"));
  head->nTBD4 = static_cast<uint32_t>(line->Decimal("nTBD4"));
  StoreText(head->IConnectorCLSID, line->Text());
  StoreText(head->ICompanionCLSID, line->Text());
}

void ReadExtraTexts(TextReader& reader, SystemRecord* head) {
  std::optional<RecordLine> line = ExtensionLine(reader, "SYSTEMEX3");
  if (!line) return;
  StoreText(head->extra_text1, line->Text());
  StoreText(head->extra_text2, line->Text());
  StoreText(head->extra_text3, line->Text());
  StoreText(head->extra_text4, line->Text());
  StoreText(head->extra_text5, line->Text());
}

uint16_t ReadSectionId(TextReader& reader, RecordLine& line) {
  const int16_t id = line.Short("section ID");
  if (id > 0) return static_cast<uint16_t>(id);
  reader.Note(kTableLogWarning, "***WARNING: Invalid section ID reset to 1.");
  return 1;
}

std::string_view ReadSectionName(TextReader& reader, RecordLine& line) {
  const std::string_view name = line.Text();
  if (!name.empty()) return CopyUnquoted(name);
  reader.Note(kTableLogWarning, "***WARNING: Missing section name set to \"MISSING\"");
  return "MISSING";
}

SectionRecord ZRTBUGetText3Section(TextReader& reader) {
  RecordLine line = reader.Line("SECTION");
  SectionRecord section{};
  section.SectionID = ReadSectionId(reader, line);
  section.SectionType = static_cast<uint16_t>(line.Short("section type"));
  reader.StoreName(section.Name, ReadSectionName(reader, line), "Section name");
  reader.Note(kTableLogRecord, "      Section " + std::to_string(section.SectionID) + ": " + section.Name);
  StoreText(section.Code, line.Text());
  section.AccessType = static_cast<uint16_t>(line.ShortUpTo(kMaxAccessType, "access type"));
  StoreText(section.extra_text1, line.Text());
  const std::string_view character = line.Text();
  section.extra_character = character.empty() ? 0 : static_cast<uint8_t>(character.front());
  section.SectionAttrib = line.Hexadecimal("section attributes");
  const int16_t sub_type = line.Short("sub-section code");
  reader.Require(sub_type >= 0, "Invalid sub-section code");
  section.SectionSubType = static_cast<uint16_t>(sub_type);
  StoreText(section.extra_text2, line.Text());
  section.DefaultOpCode = static_cast<uint32_t>(line.Decimal());
  section.SectionCustomGUID = platform::ParseGuid(line.Text()).value_or(Guid{});
  return section;
}

void ReadSections(TextReader& reader, System* system) {
  const int count = system->head.section_count;
  reader.Require(count >= 0, "Invalid section count");
  reader.Require(count <= kMaxSections, "Insufficient memory to hold SYSTEM record");
  for (int i = 0; i < count && !reader.refused(); ++i) system->sections.push_back(ZRTBUGetText3Section(reader));
}

TableError Store(TextReader& reader, const System& system) {
  TableDatabase& tables = reader.tables();
  const int id = system.head.SysID;
  if (ZRTBIsSystemValid(tables, id)) {
    RETURN_IF_ERROR(
        reader.CheckStored(ZRTBDeleteSystem(tables, id), "deleting old system record" + std::to_string(id)));
  }
  return reader.CheckStored(ZRTBAddSystem(tables, id, system), "adding new system record" + std::to_string(id));
}

}  // namespace

TableError ZRTBUGetText3System(TextReader& reader) {
  System system;
  RecordLine line = reader.Line("SYSTEM");
  ReadIdentity(reader, line, &system.head);
  ReadSettings(line, &system.head);
  if (reader.version() >= kTextVersionWithTableBlock) {
    ReadProductFlags(reader, &system.head);
    ReadClasses(reader, &system.head);
    ReadExtraTexts(reader, &system.head);
  }
  ReadSections(reader, &system);
  return reader.refused() ? kTableTextRefused : Store(reader, system);
}

}  // namespace zrbond
