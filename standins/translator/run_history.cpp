/*
 * Stores the pairs of a run in a data file and reads them back, with numbered backups beside it.
 * Write makes a column for each kept field and names it by its label; Read finds the fields again
 * by those names, so the file need not follow the current layout's order. Fixed-list values of the
 * main side are stored as keys and turned back into text on reading. Rotate makes the previous
 * file the first backup and so comes before Write; until the new file exists, LatestPath falls
 * back to that backup.
 */
#include "translator/run_history.h"

#include <algorithm>

#include "history_writer/history_writer.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "status_store/data_file.h"
#include "status_store/history_format.h"
#include "status_store/history_names.h"
#include "translator/attachment_contents.h"
#include "zrbond/connector_fields.h"

namespace zrbond::standin {
namespace {

// These bits are kept for both sides. The fixed-list bit is left out because Write adds it for
// main fields only.
constexpr uint32_t kKeptAttribs = kFieldFlagGroupHead | kHistoryAttribMultiLine;

// A history file that falls out of the rotation has this appended until the rotation is complete.
constexpr char kDroppedExtension[] = ".old";

// The fields that a history keeps: the first item of each Label.
bool IsKept(const FieldRecord& field) { return field.ItemNo <= 1; }

std::string LabelOf(const FieldRecord& field) { return std::string(FixedText(field.Label)); }

// A value without a known key is stored as its text, and FromKey likewise returns a key that it
// can't map unchanged. Missing maps therefore lose no value.
std::string ToKey(const FieldRecord& field, const std::string& value, IFieldValueMatch* maps) {
  const char* key = nullptr;
  if (!(field.Attribs & kFieldFlagFixedList) || !maps || value.empty()) return value;
  return Succeeded(maps->IsValueMapped(LabelOf(field).c_str(), value.c_str(), &key)) && key ? std::string(key) : value;
}

std::string FromKey(const FieldRecord& field, const std::string& stored, IFieldValueMatch* maps) {
  const char* text = nullptr;
  if (!(field.Attribs & kFieldFlagFixedList) || !maps || stored.empty()) return stored;
  return Succeeded(maps->GetMappedValue(LabelOf(field).c_str(), stored.c_str(), &text)) && text ? std::string(text)
                                                                                                : stored;
}

// The text ends at its first NUL, and the history's own line break character becomes a newline
// again.
std::string FromStored(ByteSpan value) {
  std::string text(UpToNul(AsText(value)));
  for (char& c : text) {
    if (c == kHistoryLineBreak) c = '\n';
  }
  return text;
}

// Where a descriptor's value goes: a main field, or a partner field.
struct Target {
  bool is_partner;
  size_t field;
};

// The leading mark tells a partner field from a main field with the same label. A label that the
// layout doesn't have gives nothing, and Read then skips that column.
std::optional<Target> TargetOf(const PairLayout& layout, std::string_view name) {
  const bool is_partner = name.starts_with(kOwnSideMark);
  if (is_partner) name.remove_prefix(1);
  const std::vector<FieldRecord>& fields = (is_partner ? layout.partner : layout.main).fields.fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (IsKept(fields[i]) && FixedText(fields[i].Label) == name) return Target{is_partner, i};
  }
  return std::nullopt;
}

}  // namespace

std::string PairHistory::PathOf(int32_t backup) const {
  return platform::JoinPath(folder_, name_ + HistoryExtension(backup));
}

// Between Rotate and a finished Write only backup 0 exists, so a run that stopped there still
// finds its history. When neither file exists this gives the usual name, and Exists is false.
std::string PairHistory::LatestPath() const {
  const std::string latest = PathOf(-1);
  const std::string before = PathOf(0);
  return !platform::PathExists(latest) && platform::PathExists(before) ? before : latest;
}

bool PairHistory::Exists() const { return platform::PathExists(LatestPath()); }

// Nothing means that the history couldn't be read, while an empty list is a readable history
// without pairs.
std::optional<std::vector<HistoryEntry>> PairHistory::Read(const PairLayout& layout, IFieldValueMatch* maps) const {
  DataFile file;
  if (IsFailure(file.Open(LatestPath(), DataFileMode::kReadOnly))) return std::nullopt;
  Bytes table;
  if (IsFailure(file.ReadWholeRecord(kDescriptorTableRecord, &table))) return std::nullopt;
  const auto descriptors = ParseDescriptorTable(table);
  if (!descriptors) return std::nullopt;
  // Runs parallel to the descriptors: slot i says where value i of each record goes.
  std::vector<std::optional<Target>> targets;
  for (const HistoryFieldDescriptor& descriptor : *descriptors) {
    targets.push_back(TargetOf(layout, FixedText(descriptor.name)));
  }

  std::vector<HistoryEntry> entries;
  for (int32_t number = kFirstHistoryRecord; number < file.capacity(); ++number) {
    Bytes record;
    uint32_t length = 0;
    // Numbers without a record are passed over, so gaps are allowed; each entry keeps its own
    // number for the next Write.
    if (IsFailure(file.GetRecordLength(number, &length))) continue;
    // One unreadable record fails the whole read. Leaving it out would make PlanPair take its
    // records for new ones.
    if (IsFailure(file.ReadWholeRecord(number, &record))) return std::nullopt;
    HistoryEntry entry{number, FieldValues(layout.main.fields.fields.size()),
                       FieldValues(layout.partner.fields.fields.size())};
    for (size_t i = 0; i < targets.size(); ++i) {
      const auto value = HistoryValue(record, i);
      if (!targets[i] || !value) continue;
      const Target& target = *targets[i];
      // Only main values pass through FromKey, just as only they pass through ToKey in Write.
      if (target.is_partner) {
        entry.partner[target.field] = FromStored(*value);
      } else {
        entry.main[target.field] = FromKey(layout.main.fields.fields[target.field], FromStored(*value), maps);
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A rotation that was cut short leaves what fell out of it under the dropped names, and nothing else would remove it.
// Only names that a rotation of this pair gives are touched.
void PairHistory::RemoveDropped() const {
  std::vector<std::string> names;
  if (platform::ListFolder(folder_, &names) != platform::Error::kOk) return;
  std::string prefix = platform::FileNameOf(PathOf(0));  // "<name>.bk0"
  prefix.pop_back();                                     // without the number
  const std::string_view ending = kDroppedExtension;
  for (const std::string_view name : names) {
    // At least one character must remain for the number, which also keeps the subtraction below
    // from wrapping. "<name>.bk3.old" leaves "3"; "<name>.bk.old" is passed over.
    if (name.size() <= prefix.size() + ending.size()) continue;
    const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - ending.size());
    if (platform::EqualsIgnoreCase(name.substr(0, prefix.size()), prefix) &&
        platform::EqualsIgnoreCase(name.substr(name.size() - ending.size()), ending) &&
        std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
      static_cast<void>(platform::RemoveFile(platform::JoinPath(folder_, name)));  // else left for the next run
    }
  }
}

// Every file moves back by one, or none does: a file that a host still holds open stops the rotation, and the ones
// moved before it are moved back. The files that fall out are removed only when all have moved.
bool PairHistory::Rotate(int32_t kept) const {
  RemoveDropped();
  std::vector<int32_t> backups;
  // Counts up to the first missing number; backups beyond a gap aren't moved.
  for (int32_t backup = 0; platform::PathExists(PathOf(backup)); ++backup) backups.push_back(backup);
  std::vector<std::pair<std::string, std::string>> moves;
  std::vector<std::string> dropped;
  // Goes from the oldest to the newest, so each file moves to a name that was just vacated. With
  // `kept` 2 and backups 0, 1 and 2, number 2 gets the dropped name, 1 becomes 2 and 0 becomes 1.
  for (auto backup = backups.rbegin(); backup != backups.rend(); ++backup) {
    const bool is_kept = *backup + 1 <= kept;
    moves.emplace_back(PathOf(*backup), is_kept ? PathOf(*backup + 1) : PathOf(*backup) + kDroppedExtension);
    if (!is_kept) dropped.push_back(moves.back().second);
  }
  // Comes last, once backup 0 has made room.
  if (platform::PathExists(PathOf(-1))) moves.emplace_back(PathOf(-1), PathOf(0));

  for (size_t done = 0; done < moves.size(); ++done) {
    if (platform::RenameFile(moves[done].first, moves[done].second, platform::IfExists::kReplace) ==
        platform::Error::kOk) {
      continue;
    }
    // Undoes the finished moves in reverse, so each old name is free again when its file returns.
    // If move 2 fails, moves 1 and 0 are undone.
    while (done-- > 0) {
      IgnoreFailure(platform::RenameFile(moves[done].second, moves[done].first),
                    "undoing is best effort: the move that failed is the one reported");
    }
    return false;
  }
  for (const std::string& path : dropped) {
    IgnoreFailure(platform::RemoveFile(path), "a file that stays is removed at the next rotation");
  }
  return true;
}

bool PairHistory::Write(const PairLayout& layout, const std::vector<HistoryEntry>& entries,
                        IFieldValueMatch* maps) const {
  std::vector<HistoryField> descriptors;
  // Runs parallel to the descriptors, so that the values of each record are added in the order of
  // the columns.
  std::vector<std::pair<bool, size_t>> sources;
  for (const bool is_partner : {false, true}) {
    const std::vector<FieldRecord>& fields = (is_partner ? layout.partner : layout.main).fields.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!IsKept(fields[i])) continue;
      // Partner values are stored as plain text and not as keys, so their columns don't get the
      // fixed-list bit.
      const uint32_t own_bits = is_partner ? 0 : fields[i].Attribs & kFieldFlagFixedList;
      std::string name = is_partner ? std::string(1, kOwnSideMark) : std::string();
      name.append(FixedText(fields[i].Label));
      // The reader gives such a field a way to the contents that the status store keeps for it.
      const uint32_t attribs_ex = IsAttachmentsField(fields[i]) ? kHistoryAttribExAttachments : 0;
      descriptors.push_back({.name = std::move(name),
                             .type = static_cast<char>(fields[i].Type),
                             .attribs = (fields[i].Attribs & kKeptAttribs) | own_bits,
                             .attribs_ex = attribs_ex});
      sources.emplace_back(is_partner, i);
    }
  }
  HistoryWriter writer(descriptors, {}, DataFileOptions{.compress = true});
  for (const HistoryEntry& entry : entries) {
    std::vector<std::string> values;
    for (const auto& [is_partner, field] : sources) {
      const std::string& value = is_partner ? entry.partner[field] : entry.main[field];
      // The key is looked up before HistoryText converts the value, because the maps know the
      // original text.
      values.push_back(HistoryText(is_partner ? value : ToKey(layout.main.fields.fields[field], value, maps)));
    }
    writer.Add(entry.number, values);
  }
  // The file is written only when its folder could be made; a failure of either gives false.
  return !IsFailure(ZRUTCreateDirectoryPath(folder_.c_str())) && writer.Write(PathOf(-1)) == platform::Error::kOk;
}

}  // namespace zrbond::standin
