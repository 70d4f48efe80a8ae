/*
 * Renders open tables as lines of text in memory, which WriteTextTable saves to a file. A caller
 * runs Begin, Dump and Finish in that order and then takes the text. Dump writes header comments,
 * then systems, field lists, field maps and character maps, and from version 4 a closing table
 * block. Systems have to come first: that pass caches the names used in the comments on maps and
 * collects the product bits that the table block writes. Values are checked as their line is
 * built, and the first one that would spoil a line ends the dump with an error.
 */
#include "tables/formats/writers/table_text_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/return_if.h"
#include "runtime/files/files.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"
#include "tables/text_utilities.h"

namespace zrbond {
namespace {

constexpr int kHexadecimal = 16;
// System ids from 0 to 254 are cached. Maps of other systems are still written, but their comments
// say kUnspecified.
constexpr int kCachedSystemLimit = 255;
// Sections after a system's first 20 are not cached, which affects the comments on maps and
// nothing else.
constexpr size_t kCachedSectionLimit = 20;
constexpr std::string_view kUnspecified = "<Unspecified>";

// Printed in the header comments only. The sizes are fixed numbers, not measured from the record
// types, so changing a record does not change them.
struct NominalSize {
  std::string_view name;
  int size;
};
constexpr NominalSize kNominalSizes[] = {
    {"System", 1536}, {"Section", 276},  {"Field list", 240}, {"Field", 164},
    {"Config.", 20},  {"Field map", 76}, {"CharMap", 325},
};

// The result points into the record, so it must be used or copied while the record exists.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return {field, strnlen(field, N)};  // a stored text may lack its NUL
}

// Gives the digits alone. Callers add "0X" where the format has it; the COL lines go without.
std::string Hex(uint32_t value) { return IntToText(static_cast<int32_t>(value), kHexadecimal); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The values of one "KEY=a,b,c" line. A value that would change where the line's values begin or end marks it broken.
class ValueLine {
 public:
  explicit ValueLine(std::string_view key) : text_(std::string(key) + '=') {}

  ValueLine& Number(int64_t value) { return Append(std::to_string(value)); }
  ValueLine& Hexadecimal(uint32_t value) { return Append("0X" + Hex(value)); }
  // The value is appended even when it has a comma: after Number(1), Text("x,y") leaves "1,x,y",
  // which would read as three values. Callers therefore have to test broken() before they write
  // the line.
  ValueLine& Text(std::string_view value) {
    broken_ = broken_ || value.find(',') != std::string_view::npos;
    return Append(value);
  }
  // The quotes do not protect a comma, so it breaks the line just as in Text.
  ValueLine& Quoted(std::string_view value) {
    broken_ = broken_ || value.find(',') != std::string_view::npos;
    return Append("\"" + std::string(value) + "\"");
  }
  // A field name keeps its commas as "^", which the reader turns back.
  ValueLine& FieldName(std::string name) {
    // With its commas replaced, a name can break the line only by containing a line break.
    std::ranges::replace(name, ',', '^');
    return Append("\"" + name + "\"");
  }

  bool broken() const { return broken_; }
  const std::string& text() const { return text_; }

 private:
  // An empty value still adds its comma, which keeps later values in place: 5, an empty text and 7
  // give "5,,7". Once set, the broken mark stays set.
  ValueLine& Append(std::string_view value) {
    if (!first_) text_ += ',';
    first_ = false;
    broken_ = broken_ || HasLineBreak(value);
    text_ += value;
    return *this;
  }

  std::string text_;
  bool first_ = true;
  bool broken_ = false;
};

// The one character of a field's type, or of a section's extra value, must be a value of its own.
bool IsSingleValue(char character) { return character != '\0' && character != ',' && !HasLineBreak({&character, 1}); }

}  // namespace

// Callers convert before they check for commas and line breaks, so the checks see the bytes that
// are really written.
std::string TableTextWriter::Ansi(std::string_view text) const {
  return platform::IsValidUtf8(text) ? code_page_.FromUtf8(text) : std::string(text);
}

void TableTextWriter::Line(std::string_view line) { text_.append(line).append("\r\n"); }

// A warning becomes part of the text, so it must start with "#", as all the present ones do, to
// stand there as a comment.
void TableTextWriter::Warn(int level, const std::string& warning) {
  Report(log_, level, warning);
  Line(warning);
}

void TableTextWriter::Separator() { Line("#" + std::string(78, '-')); }

// The count has to equal the number of records the caller goes on to write.
void TableTextWriter::BlockStart(std::string_view type, size_t count) {
  Separator();
  Line("TYPE=" + std::string(type));
  Line("COUNT=" + std::to_string(count));
}

void TableTextWriter::Begin(std::string_view file_name) {
  Report(log_, kTableLogProgress, "ZRTB file name:  " + std::string(file_name));
  Line("# ZRTB file name:  " + std::string(file_name));
}

// Drops the cached names so that they cannot leak into a later dump. The text is kept, since
// callers fetch it afterwards.
void TableTextWriter::Finish() {
  Report(log_, kTableLogProgress, "Processing completed successfully");
  Line("# Processing completed successfully");
  names_.clear();
}

TableError TableTextWriter::Dump(TableDatabase& tables) {
  // DumpSystems only ever adds bits, so those of an earlier dump have to be cleared here.
  enabled_products_ = {};
  const std::string version = std::to_string(version_);
  const std::string last_base_map = std::to_string(tables.header().last_base_map);
  Report(log_, kTableLogProgress, "ZRTB file version:  " + version);
  Report(log_, kTableLogRecord, "ZRTB last base map:  " + last_base_map);
  Line("# ZRTB file version:  " + version);
  Line("# ZRTB last base map:  " + last_base_map);
  Line("# Number of systems:  " + std::to_string(ZRTBGetSystemCount(tables)));
  Line("# Number of field lists:  " + std::to_string(ZRTBGetFieldListCount(tables)));
  Line("# Number of field maps:  " + std::to_string(ZRTBGetFieldMapCount(tables)));
  Line("# Number of CharMaps:  " + std::to_string(ZRTBGetCharMapCount(tables)));
  for (const NominalSize& size : kNominalSizes) {
    const std::string line = "# " + std::string(size.name) + " record size: " + std::to_string(size.size);
    Report(log_, kTableLogField, line);
    Line(line);
  }

  // Ties a block's function to its header count and to the words used for it in messages.
  struct Block {
    std::string_view counted;
    int count;
    TableError (TableTextWriter::*dump)(TableDatabase& tables);
    std::string_view failure;
  };
  const Block blocks[] = {
      {"systems", ZRTBGetSystemCount(tables), &TableTextWriter::DumpSystems, "system"},
      {"field lists", ZRTBGetFieldListCount(tables), &TableTextWriter::DumpFieldLists, "field list"},
      {"field maps", ZRTBGetFieldMapCount(tables), &TableTextWriter::DumpFieldMaps, "map/config"},
      {"CharMaps", ZRTBGetCharMapCount(tables), &TableTextWriter::DumpCharMaps, "CharMap"},
  };
  for (const Block& block : blocks) {
    // This is the header's count, which can exceed the COUNT line of the block: with 5 in the
    // header and 3 records in use, the log says 5 and the block 3.
    Report(log_, kTableLogError, " Number of " + std::string(block.counted) + ":  " + std::to_string(block.count));
    if (const TableError error = (this->*block.dump)(tables); error != kTableOk) {
      // Whatever was written before the failure stays in the text, with this line after it.
      Warn(kTableLogError,
           "## Error " + std::to_string(NumberOf(error)) + " logging " + std::string(block.failure) + " records");
      names_.clear();
      return error;
    }
  }
  // Comes last because the product bits are complete only after every system has been read.
  if (version_ >= kTextVersionWithExtensions) DumpTableBlock(tables);
  return kTableOk;
}

namespace {

// The records to write: those in use, but no more than the header counts, as the reader expects.
std::vector<int> Counted(std::vector<int> keys, int count) {
  // Only ever shortens the list: five keys with a count of 3 leave the first three, three keys
  // with a count of 5 stay as they are, and a negative count leaves none.
  keys.resize(std::min(keys.size(), static_cast<size_t>(std::max(count, 0))));
  return keys;
}

}  // namespace

// Writes a SYSTEM line, the SYSTEMEX lines from version 4, and a SECTION line for each section. It
// also fills names_ and enabled_products_ for the later blocks.
TableError TableTextWriter::DumpSystems(TableDatabase& tables) {
  const std::vector<int> ids = Counted(UsedSystemIds(tables), ZRTBGetSystemCount(tables));
  BlockStart("SYSTEM", ids.size());
  for (const int id : ids) {
    System system;
    RETURN_IF_ERROR(ZRTBReadSystem(tables, id, &system));
    const SystemRecord& head = system.head;
    // A mismatch is only noted. The SYSTEM line carries the id from the record, while the name
    // cache goes by the key.
    if (head.SysID != id) {
      Warn(kTableLogError,
           "## WARNING -- system ID for key " + std::to_string(id) + " is " + std::to_string(head.SysID));
    }
    Separator();
    ValueLine line("SYSTEM");
    line.Number(head.SysID).Number(head.SysClass).Number(head.SysType).Quoted(Ansi(FieldText(head.SysName)));
    line.Text(Ansi(FieldText(head.XlateName))).Text(Ansi(FieldText(head.extra_name)));
    line.Number(head.ReconcileOpt).Number(head.ApptRange).Number(head.TodoRange).Text(Ansi(FieldText(head.AppLoc)));
    // The empty text at the end holds a position in the line; leaving it out would shift every
    // value after it.
    line.Number(head.extra_number).Text(Ansi(FieldText(head.SystemCode))).Number(head.AccessType).Text("");
    line.Hexadecimal(head.SysAttrib).Number(head.char_map_ids[0]).Number(head.char_map_ids[1]);
    line.Number(static_cast<int64_t>(system.sections.size()));
    // Tested after the separator is out but before the line itself, so a refused line never
    // reaches the text.
    if (line.broken()) return kTableBadText;
    Line(line.text());

    if (version_ >= kTextVersionWithExtensions) {
      ValueLine products("SYSTEMEX1");
      products.Number(std::size(head.ProductFlag));
      for (size_t i = 0; i < std::size(head.ProductFlag); ++i) {
        products.Hexadecimal(head.ProductFlag[i]);
        // Merges the flags of all systems word by word: 0X1 in one system and 0X4 in another give
        // 0X5. ProductFlag must not have more words than enabled_products_, which has eight.
        enabled_products_[i] |= head.ProductFlag[i];
      }
      ValueLine classes("SYSTEMEX2");
      classes.Number(head.nIDofSavedCopy);
      for (const uint32_t number : {head.nTBD1, head.nTBD2, head.nTBD3, head.nTBD4}) {
        // Written as signed, so 0xFFFFFFFF appears as -1.
        classes.Number(static_cast<int32_t>(number));
      }
      classes.Text(Ansi(FieldText(head.IConnectorCLSID))).Text(Ansi(FieldText(head.ICompanionCLSID)));
      ValueLine texts("SYSTEMEX3");
      texts.Text(Ansi(FieldText(head.extra_text1))).Text(Ansi(FieldText(head.extra_text2)));
      texts.Text(Ansi(FieldText(head.extra_text3))).Text(Ansi(FieldText(head.extra_text4)));
      texts.Text(Ansi(FieldText(head.extra_text5)));
      // Both lines are checked before any of the three is written, so the group appears whole or
      // not at all. The first holds only numbers and cannot break.
      if (classes.broken() || texts.broken()) return kTableBadText;
      Line(products.text());
      Line(classes.text());
      Line(texts.text());
    }

    // Stays null for an id outside the cached range, and the sections below are then written
    // without being cached.
    CachedSystem* cached = nullptr;
    if (id >= 0 && id < kCachedSystemLimit) {
      cached = &names_[id];
      *cached = {.name = Ansi(FieldText(head.SysName))};
    }
    for (const SectionRecord& section : system.sections) {
      if (cached && cached->sections.size() < kCachedSectionLimit) {
        cached->sections.emplace_back(section.SectionID, Ansi(FieldText(section.Name)));
      }
      const char extra = static_cast<char>(section.extra_character);
      // A value outside 0x20 to 0x7F is written as an empty text. A comma lies inside the range,
      // so it gets through here and is refused by the check before the line is written.
      const bool has_extra = section.extra_character >= 0x20 && section.extra_character <= 0x7F;
      ValueLine line("SECTION");
      line.Number(section.SectionID).Number(section.SectionType).Quoted(Ansi(FieldText(section.Name)));
      line.Text(Ansi(FieldText(section.Code))).Number(section.AccessType).Text(Ansi(FieldText(section.extra_text1)));
      line.Text(has_extra ? std::string_view(&extra, 1) : std::string_view());
      line.Hexadecimal(section.SectionAttrib).Number(section.SectionSubType);
      line.Text(Ansi(FieldText(section.extra_text2))).Number(static_cast<int32_t>(section.DefaultOpCode));
      line.Text(platform::GuidToText(section.SectionCustomGUID));
      if (line.broken() || (has_extra && !IsSingleValue(extra))) return kTableBadText;
      Line(line.text());
    }
  }
  return kTableOk;
}

// Compares what the tables keep about a field list in its slot with the record itself. Differences
// only produce warnings; the values written afterwards are those of the record.
void TableTextWriter::WarnAboutSlot(TableDatabase& tables, int index, const FieldList& list) {
  const std::string record = " record= " + std::to_string(index) + ".";
  if (const int app = ZRTBGetFieldListSystemId(tables, index); app != list.head.APP) {
    Warn(kTableLogWarning, "## WARNING -- field list appID = " + std::to_string(list.head.APP) +
                               " field index appID = " + std::to_string(app) + record);
  }
  // The slot keeps the section's type, not its id.
  if (const int type = ZRTBGetFieldListSectionType(tables, index); type != list.head.SECTYPE) {
    Warn(kTableLogWarning, "## WARNING -- field sectionID = " + std::to_string(list.head.SECTYPE) +
                               " index sectionID = " + std::to_string(type) + record);
  }
  // The checksum is computed afresh from the list as it was read and compared with the stored one.
  if (ZRTBGetFieldListChecksum(tables, index) != ZRTBChecksum(RecordBytes(list))) {
    Warn(kTableLogError, "## WARNING -- checksums do not match, field list" + record);
  }
}

TableError TableTextWriter::DumpFieldList(TableDatabase& tables, int index) {
  FieldList list;
  RETURN_IF_ERROR(ZRTBReadFieldList(tables, index, &list));
  // Called before the block's separator, so these warnings stand above the list they concern.
  WarnAboutSlot(tables, index, list);
  const FieldListRecord& head = list.head;
  const std::string name = Ansi(FieldText(head.NAME));
  // The name has a line to itself, so commas are harmless and only a line break is refused.
  if (HasLineBreak(name)) return kTableBadText;

  Separator();
  Line("# Record length: " + std::to_string(ZRTBGetFieldListLength(tables, index)));
  Line("LISTID=" + std::to_string(index));
  Line("APP=" + std::to_string(head.APP));
  if (version_ >= kTextVersionWithSectionIds) Line("SECID=" + std::to_string(head.SECID));
  Line("SECTYPE=" + std::to_string(head.SECTYPE));
  Line("NAME=" + name);
  Line("COUNT=" + std::to_string(list.fields.size()));
  for (size_t j = 0; j < list.fields.size(); ++j) {
    const FieldRecord& field = list.fields[j];
    // Only the low byte of the type is written, as a character.
    const char type = static_cast<char>(field.Type & 0xFF);
    ValueLine line("FIELD");
    // Fields are numbered from 1, although the vector counts from 0.
    line.Number(static_cast<int64_t>(j + 1)).Quoted(Ansi(FieldText(field.Label)));
    line.FieldName(Ansi(FieldText(field.Name))).Number(field.ItemNo).Text(std::string_view(&type, 1));
    line.Number(field.Width).Number(field.Delimit).Text(Ansi(FieldText(field.Prefix)));
    line.Text(Ansi(FieldText(field.TypeDescription))).Hexadecimal(field.Attribs).Number(field.associated_field);
    // Added as the last value, so version 2 lines are one value shorter and otherwise laid out the
    // same.
    if (version_ >= kTextVersionWithSectionIds) line.Number(field.MapCode);
    // The second test is needed for a NUL type, which the line itself accepts. Fields already
    // written stay in the text when this returns.
    if (line.broken() || !IsSingleValue(type)) return kTableBadText;
    Line(line.text());
  }
  return kTableOk;
}

TableError TableTextWriter::DumpFieldLists(TableDatabase& tables) {
  const std::vector<int> indexes = Counted(UsedFieldListIndexes(tables), ZRTBGetFieldListCount(tables));
  BlockStart("FIELDS", indexes.size());
  for (const int index : indexes) RETURN_IF_ERROR(DumpFieldList(tables, index));
  return kTableOk;
}

// Returns a view into names_ or of the constant, so it must be copied before names_ changes. A
// section that exists but was not cached is reported as unspecified too.
std::string_view TableTextWriter::SectionName(int system, int section_id, std::string_view side) {
  if (const auto cached = names_.find(system); cached != names_.end()) {
    for (const auto& [id, name] : cached->second.sections) {
      if (id == section_id) return name;
    }
  }
  Warn(kTableLogWarning, "## Warning -- Unspecified " + std::string(side) + " Section detected");
  return kUnspecified;
}

// Relies on the names cached by DumpSystems. An unknown system is named kUnspecified without a
// warning, whereas an unknown section also warns.
std::string TableTextWriter::MapComment(const MapConfigRecord& config) {
  const auto system_name = [this](int system) -> std::string_view {
    const auto cached = names_.find(system);
    return cached == names_.end() ? kUnspecified : std::string_view(cached->second.name);
  };
  // Looking up a section may itself write a warning line. Doing both lookups in statements of
  // their own keeps the source warning ahead of the target one, and both ahead of the comment on
  // the map.
  const std::string source_section(SectionName(config.source.system, config.source.list_number, "Source"));
  const std::string target_section(SectionName(config.target.system, config.target.list_number, "Target"));
  return "# Map " + std::string(system_name(config.source.system)) + " " + source_section + " to " +
         std::string(system_name(config.target.system)) + " " + target_section;
}

TableError TableTextWriter::DumpFieldMaps(TableDatabase& tables) {
  const std::vector<int> ids = Counted(UsedFieldMapIds(tables), ZRTBGetFieldMapCount(tables));
  BlockStart("MAPS", ids.size());
  for (const int id : ids) {
    MapConfigRecord config{};
    FieldMap map;
    RETURN_IF_ERROR(ZRTBReadFieldMap(tables, id, &config, &map));
    const std::string name = Ansi(FieldText(map.head.name));
    if (HasLineBreak(name)) return kTableBadText;
    Separator();
    // Both ids in the record are expected to equal the key; a difference is reported and the map
    // is written all the same.
    if (id != config.map_id || id != config.config_id) {
      Warn(kTableLogError, "## Warning -- Map Key= " + std::to_string(id) + " MapID= " + std::to_string(config.map_id) +
                               " ConfigID= " + std::to_string(config.config_id));
    }
    Line(MapComment(config));
    // The map's own key: maps that share a record have the same ConfigID, which the reader would refuse.
    Line("MAPID=" + std::to_string(id));
    Line("SECTYPE=" + std::to_string(config.section_type & 0xFF));
    Line("NAME=" + name);
    // The three values are the system, the field list and the number that MapComment looks up as a
    // section id. The list comes from the map, the other two from its configuration.
    Line("SOURCE=" + std::to_string(config.source.system) + "," + std::to_string(map.head.source_list) + "," +
         std::to_string(config.source.list_number));
    Line("TARGET=" + std::to_string(config.target.system) + "," + std::to_string(map.head.target_list) + "," +
         std::to_string(config.target.list_number));
    // The source list decides how many entries are written, so that there is one for each of its
    // fields. A negative answer means no usable count, and the map's own length is used instead.
    const int listed = ZRTBGetFieldListFieldCount(tables, map.head.source_list);
    const size_t count = listed >= 0 ? static_cast<size_t>(listed) : map.entries.size();
    Line("COUNT=" + std::to_string(count));
    std::string entries = "MAP=";
    for (size_t i = 0; i < count; ++i) {
      // A map shorter than the count is padded as unmapped, and entries beyond the count are
      // dropped.
      const uint16_t entry = i < map.entries.size() ? map.entries[i] : kUnmapped;
      if (i > 0) entries += ',';
      // Positions are written from 1, which frees 0 for "unmapped". With a count of 4, the entries
      // 2, kUnmapped and 0 give "MAP=3,0,1,0".
      entries += std::to_string(entry == kUnmapped ? 0 : entry + 1);
    }
    Line(entries);
  }
  return kTableOk;
}

TableError TableTextWriter::DumpCharMaps(TableDatabase& tables) {
  const std::vector<int> ids = Counted(UsedCharMapIds(tables), ZRTBGetCharMapCount(tables));
  BlockStart("CHARMAP", ids.size());
  for (const int id : ids) {
    CharMapRecord map{};
    RETURN_IF_ERROR(ZRTBReadCharMap(tables, id, &map));
    ValueLine line("CHARMAP");
    line.Number(id).Text(Ansi(FieldText(map.name))).Hexadecimal(map.flags).Number(map.character_count);
    // Checked before the separator, so a refused character map leaves nothing of itself in the
    // text.
    if (line.broken()) return kTableBadText;
    Separator();
    Line(line.text());
    constexpr size_t kRowLength = 16;
    // Each COL line starts with its row number and holds 16 table entries. Row 2 covers entries 32
    // to 47, so the value at position 1 in it is entry 33.
    for (size_t row = 0; row < kCharMapSize / kRowLength; ++row) {
      std::string column = "COL=" + Hex(static_cast<uint32_t>(row));
      for (size_t i = 0; i < kRowLength; ++i) column.append(",").append(Hex(map.table[row * kRowLength + i]));
      Line(column);
    }
  }
  return kTableOk;
}

// Has no COUNT line and no checks, since all it writes is numbers.
void TableTextWriter::DumpTableBlock(const TableDatabase& tables) {
  Separator();
  Line("TYPE=TABLE");
  Line("MAINSYSTEM=" + std::to_string(ZRTBGetMainSystem(tables)));
  Line("MAINCLASS=" + std::to_string(ZRTBGetMainClass(tables)));
  Line("PRODUCTID=" + std::to_string(ZRTBGetProductId(tables)));
  Line("BUNDLEDFLAG=" + std::to_string(ZRTBGetBundledFlag(tables)));
  // In the notation of a resource compiler's 32-bit numbers, so that the RC2 form can carry the line as it is.
  std::string line = "ENABLEDPRODUCTS=" + std::to_string(enabled_products_.size()) + "L";
  // A word of 5 is written as ",0X5L". The leading comma fits because the number of words already
  // stands in front.
  for (const uint32_t word : enabled_products_) line += ",0X" + Hex(word) + "L";
  Line(line);
}

// Creates the file before dumping, so a path that cannot be created costs no dump, but an existing
// file is replaced even if the dump then fails.
TableError WriteTextTable(TableDatabase& tables, const std::string& path, int version, const TableLogFn& log) {
  platform::File file;
  if (IsFailure(ZRUTOpenFile(path, platform::OpenMode::kCreate, &file))) {
    Report(log, kTableLogError, "Unable to open file " + path);
    return kTableNotCreated;
  }
  TableTextWriter writer(version, log);
  writer.Begin(path);
  const TableError dumped = writer.Dump(tables);
  // The closing line claims success, so it is left out after an error; the partial text is saved
  // either way.
  if (dumped == kTableOk) writer.Finish();
  const bool written = !IsFailure(ZRUTWriteString(writer.text(), file));
  // The close comes first in the condition so that it also runs when the write failed.
  if (IsFailure(ZRUTCloseFile(&file)) || !written) {
    Report(log, kTableLogError, "Failure writing target file " + path);
    // An error of the dump is the earlier cause and takes precedence over the failed write.
    return dumped != kTableOk ? dumped : kTableIoFailed;
  }
  return dumped;
}

}  // namespace zrbond
