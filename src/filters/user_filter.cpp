/*
 * Keeps user filters as keyed records in a record file. CZRUserFilterObj holds one filter: Load
 * turns the record of a key into fields and then into tuples or groups, Save writes a record back,
 * and Delete unlinks and frees it. FilterSectionRewrite replaces the filters of a section in one
 * go: Read comes first and sorts the keys into replaced and kept ones, FreeKey can then pick keys,
 * and Write lays the file out anew and gives up the handle.
 */
#include "filters/user_filter.h"

#include <map>

#include "platform/file.h"
#include "runtime/log/logging.h"

namespace zrbond {
namespace {

// Only a file that is not there holds no filters: one that cannot be examined may hold them all.
bool IsMissing(const std::string& path) {
  platform::FileInfo info;
  return platform::IsNotFound(platform::QueryFile(path, &info));
}

constexpr LogSource kLog("UserFilt");
constexpr size_t kGroupCountDigits = 2;

// At the end of a list, or past the separator before its next item, which must follow.
bool AtNextItem(std::string_view list, size_t* at) {
  if (*at == list.size()) return true;
  if (list[*at] != kItemSeparator) return false;
  ++*at;
  return *at < list.size();
}

// Closes the file on every path. A failed close of a file that was written is a failed operation.
class OpenFiltersFile {
 public:
  ~OpenFiltersFile() {
    if (file_.is_open()) static_cast<void>(RecordFileClose(file_));  // after Close, or on a path that fails anyway
  }
  bool Open(const std::string& path, RecordFileMode mode) { return RecordFileOpen(file_, path, mode) == kTableOk; }
  // Read-write, so that an old record can be brought up to date; read-only when that is refused.
  bool OpenForReading(const std::string& path) {
    return Open(path, kRecordFileReadWrite) || Open(path, kRecordFileRead);
  }
  bool Close() { return RecordFileClose(file_) == kTableOk; }
  RecordFile& get() { return file_; }

 private:
  RecordFile file_;
};

}  // namespace

void CZRUserFilterObj::Reset() {
  key = kNoRecordKey;
  paired_system_id = section_id = field_list_index = 0xFFFF;
  flag = logic = refresh_word = 0;
  file_path.clear();
  name.clear();
  tuples.clear();
  groups.clear();
}

// A negative key returns 0 with only the path kept, and a later Save then takes a free key. The
// key is set before reading because ReadFields looks the record up by it, and it stays set when
// reading fails.
int CZRUserFilterObj::Load(int32_t new_key, const std::string& path) {
  Reset();
  file_path = path;
  if (new_key < 0) return 0;
  key = new_key;
  std::string part1;
  if (!ReadFields(&part1, false)) return 0;
  return ParsePart1(part1) ? 1 : 0;
}

// Does not call Reset, and parsing adds to `tuples` or `groups`, so it needs a fresh object;
// FilterSectionRewrite::Read makes one for each key.
bool CZRUserFilterObj::LoadRecord(std::string_view record) {
  std::string part1;
  return TakeFields(record, &part1, false) && ParsePart1(part1);
}

// `logic` must already come from the same record, as it decides how the text is read.
bool CZRUserFilterObj::ParsePart1(std::string_view part1) {
  return logic == kLogicRecordBased ? ParseGroups(part1) : ParseTuples(part1);
}

bool CZRUserFilterObj::ParseTuples(std::string_view part1) {
  for (size_t at = 0; at < part1.size();) {
    UserFilterTuple tuple;
    if (!ReadUserFilterTuple(part1, &at, &tuple)) return false;
    tuples.push_back(std::move(tuple));
    if (!AtNextItem(part1, &at)) return false;
  }
  return true;
}

// A group is a count of two digits and that many tuples, the first directly behind the digits.
// "02", two tuples with a separator between them, a separator, "01" and one tuple make groups of 2
// and 1; "00" makes an empty group. On false, the groups read so far stay.
bool CZRUserFilterObj::ParseGroups(std::string_view part1) {
  for (size_t at = 0; at < part1.size();) {
    if (part1.size() - at < kGroupCountDigits) return false;
    int count = 0;
    for (size_t i = 0; i < kGroupCountDigits; ++i) {
      const char c = part1[at + i];
      if (c < '0' || c > '9') return false;
      count = count * 10 + (c - '0');
    }
    at += kGroupCountDigits;
    std::vector<UserFilterTuple>& group = groups.emplace_back();
    for (int i = 0; i < count; ++i) {
      if (i > 0 && (at >= part1.size() || part1[at] != kItemSeparator)) return false;
      if (i > 0) ++at;
      UserFilterTuple tuple;
      if (!ReadUserFilterTuple(part1, &at, &tuple)) return false;
      group.push_back(std::move(tuple));
    }
    if (!AtNextItem(part1, &at)) return false;
  }
  return true;
}

int CZRUserFilterObj::ReadFields(std::string* text, bool both_parts) {
  OpenFiltersFile file;
  // The comma drops the result of Trace, so this logs and returns 0; other failures here have the
  // same form.
  if (!file.OpenForReading(file_path)) return kLog.Trace("Error opening file " + file_path), 0;
  std::string record;
  return ReadUserFilterRecord(file.get(), key, &record) && TakeFields(record, text, both_parts) ? 1 : 0;
}

bool CZRUserFilterObj::TakeFields(std::string_view record, std::string* text, bool both_parts) {
  UserFilterFields fields;
  ExpressionParts parts;
  // Both reads have to succeed before a member changes, so a bad record leaves the object as it
  // was.
  if (!ReadUserFilterHead(record, &fields) || !SplitExpressionArea(record, &parts)) return false;
  name = fields.name;
  paired_system_id = fields.paired_system_id;
  section_id = fields.section_id;
  field_list_index = fields.field_list_index;
  new_format = fields.new_format;
  flag = fields.flag;
  logic = fields.logic;
  *text = std::string(both_parts ? parts.area : parts.part1);
  return true;
}

// Writes under `key`, or under a free key when there is none. A failure after BuildRecord leaves
// the new values in the object but `key` as it was, so a filter that was never written still has
// no key.
int CZRUserFilterObj::Save(uint16_t new_system_id, uint16_t new_section_id, uint16_t new_field_list_index,
                           std::string_view new_name, uint32_t new_flag) {
  if (file_path.empty()) return 0;
  // Everything that can fail without touching the file comes first.
  std::string record;
  if (!BuildRecord(new_system_id, new_section_id, new_field_list_index, new_name, new_flag, &record)) return 0;

  OpenFiltersFile file;
  if (!file.Open(file_path, kRecordFileReadWrite)) {
    // Only a missing file is made anew: creating truncates, and a damaged file still holds the other filters.
    if (platform::PathExists(file_path)) return kLog.Trace("Error opening file " + file_path), 0;
    if (RecordFileCreate(file_path, kMaxRecordKeys) != kTableOk)
      return kLog.Trace("Error creating file " + file_path), 0;
    if (!file.Open(file_path, kRecordFileReadWrite)) return kLog.Trace("Error opening file " + file_path), 0;
  }
  RecordFile& records = file.get();
  int32_t target_key = key;
  // Stays 0 for a free key, and 0 also means that an existing key has no record; both cases append
  // a record and link it.
  int32_t offset = 0;
  if (target_key == kNoRecordKey) {
    target_key = RecordFileFindFreeKey(records);
    if (target_key == kNoRecordKey) return kLog.Trace("No free key in " + file_path), 0;
  } else if (RecordFileGetKeyOffset(records, target_key, &offset) != kTableOk) {
    return 0;
  }
  if (offset != 0) {
    // The rewrite gets the offset by address and may change it, so the key is set to the result.
    if (RecordFileRewrite(records, &offset, TextBytes(record)) != kTableOk ||
        RecordFileSetKeyOffset(records, target_key, offset) != kTableOk) {
      return 0;
    }
  } else if (RecordFileAppend(records, TextBytes(record), &offset) != kTableOk ||
             RecordFileLinkKey(records, target_key, offset) != kTableOk) {
    return 0;
  }
  // Closed by hand because the destructor drops the result, and a write that fails only at closing
  // would pass as saved.
  if (!file.Close()) return kLog.Trace("Error closing file " + file_path), 0;
  key = target_key;
  return 1;
}

bool CZRUserFilterObj::BuildRecord(uint16_t new_system_id, uint16_t new_section_id, uint16_t new_field_list_index,
                                   std::string_view new_name, uint32_t new_flag, std::string* record) {
  paired_system_id = new_system_id;
  section_id = new_section_id;
  field_list_index = new_field_list_index;
  name = new_name;
  flag = new_flag;
  std::string expression;
  if (!BuildExpressionText(&expression)) return kLog.Trace("Error building the filter's expression"), false;
  // Takes its values from the members, which is why they are assigned first. The finished record
  // gets a closing zero byte.
  const UserFilterFields fields{.name = name,
                                .paired_system_id = paired_system_id,
                                .section_id = section_id,
                                .field_list_index = field_list_index,
                                .flag = flag,
                                .logic = logic,
                                .new_format = new_format};
  *record = MakeUserFilterRecord(fields, expression) + '\0';
  return true;
}

int CZRUserFilterObj::Delete() {
  tuples.clear();
  groups.clear();
  OpenFiltersFile file;
  if (!file.Open(file_path, kRecordFileReadWrite)) return kLog.Trace("Error opening file " + file_path), 0;
  int32_t offset = 0;
  // The offset is read first, since an unlinked key no longer leads to the record. Freeing comes
  // last: if it fails, this key does not point at freed space.
  if (RecordFileGetKeyOffset(file.get(), key, &offset) != kTableOk || !IsRecordOffset(offset) ||
      RecordFileUnlinkKey(file.get(), key) != kTableOk) {
    return kLog.Trace("Error deleting key."), 0;
  }
  if (RecordFileFreeRecord(file.get(), offset) != kTableOk) return kLog.Trace("Error deleting record."), 0;
  if (!file.Close()) return 0;
  key = kNoRecordKey;
  return 1;
}

// `whole` tells whether a short result can be relied on. A missing file counts as whole because it
// holds no filters; a file that cannot be opened or a damaged record sets it to false. The return
// value tells only whether the file was opened. A visitor that returns false ends the walk.
template <typename Visit>
bool CZRUserFilterObj::ForEachMatchingRecord(uint32_t system_id, uint32_t section, uint32_t wanted_flag, Visit visit,
                                             bool* whole) {
  OpenFiltersFile file;
  if (whole) *whole = true;
  if (!file.OpenForReading(file_path)) {
    if (whole) *whole = IsMissing(file_path);
    return false;
  }
  RecordFile& records = file.get();
  const auto key_count = static_cast<int32_t>(records.key_offsets().size());
  for (int32_t each = 0; each < key_count; ++each) {
    if (records.key_offsets()[each] == 0) continue;
    std::string record;
    UserFilterFields fields;
    // One damaged record hides nothing else.
    if (!ReadUserFilterRecord(records, each, &record) || !ReadUserFilterHead(record, &fields)) {
      if (whole) *whole = false;
      continue;
    }
    if (fields.paired_system_id != system_id || fields.section_id != section || fields.flag != wanted_flag) continue;
    if (!visit(each, fields)) break;
  }
  return true;
}

std::vector<StoredFilterEntry> CZRUserFilterObj::ListFilters(uint32_t system_id, uint32_t section, uint32_t wanted_flag,
                                                             bool* whole) {
  std::vector<StoredFilterEntry> found;
  ForEachMatchingRecord(
      system_id, section, wanted_flag,
      [&](int32_t each, const UserFilterFields& fields) {
        found.push_back({each, fields.name});
        return true;
      },
      whole);
  return found;
}

// Names are compared exactly, and the lowest key wins when two filters share a name. kNoRecordKey
// also comes back when the file cannot be opened, as `whole` is not asked for.
int32_t CZRUserFilterObj::FindFilterByName(uint32_t system_id, uint32_t section, std::string_view wanted_name,
                                           uint32_t wanted_flag) {
  int32_t found = kNoRecordKey;
  ForEachMatchingRecord(system_id, section, wanted_flag, [&](int32_t each, const UserFilterFields& fields) {
    if (fields.name != wanted_name) return true;
    found = each;
    return false;
  });
  return found;
}

// Filters of the section with flag 0 that parse in full go into section_keys_, and Write leaves
// them out. Other records, damaged ones too, are kept as bytes. A missing file is a success with
// nothing kept.
bool FilterSectionRewrite::Read(const std::string& path, uint32_t paired_system_id, uint32_t section_id) {
  path_ = path;
  if (IsMissing(path)) return true;
  if (RecordFileOpen(file_, path, kRecordFileRead) != kTableOk) return kLog.Trace("Error opening file " + path), false;
  std::map<int32_t, size_t> kept_at;  // by record offset
  for (int32_t key = 0; key < std::ssize(file_.key_offsets()); ++key) {
    const int32_t offset = file_.key_offsets()[key];
    if (offset == 0) continue;
    std::string record;
    UserFilterFields fields;
    CZRUserFilterObj filter;
    if (ReadUserFilterRecord(file_, key, &record) && ReadUserFilterHead(record, &fields) &&
        fields.paired_system_id == paired_system_id && fields.section_id == section_id && fields.flag == 0 &&
        filter.LoadRecord(record)) {
      section_keys_.push_back(key);
      continue;
    }
    // Keys can share a record, so records are kept by offset: if keys 3 and 7 both lead to 400,
    // the first makes an entry and the second only adds itself to it.
    const auto [at, added] = kept_at.try_emplace(offset, kept_.size());
    if (added) {
      Bytes data = RecordFileReadAll(file_, offset);
      // Going on would lose this record when the file is written anew.
      if (data.empty()) return kLog.Trace("Error reading the record of key " + std::to_string(key)), false;
      kept_.push_back({std::move(data), {}});
    }
    kept_[at->second].keys.push_back(key);
  }
  return true;
}

// Gives the lowest key that is not in `taken`. With `unused_before`, a key must have no record in
// the file; without it, the section's own keys count as free too. If 0 to 3 are used and 2 is the
// section's, the result is 4 with it and 2 without.
int32_t FilterSectionRewrite::FreeKey(std::span<const int32_t> taken, bool unused_before) const {
  const int32_t capacity = file_.is_open() ? file_.header().key_capacity : kMaxRecordKeys;
  for (int32_t key = 0; key < capacity; ++key) {
    if (std::ranges::find(taken, key) != taken.end()) continue;
    const bool used = file_.is_open() && file_.key_offsets()[key] != 0;
    if (!used || (!unused_before && std::ranges::find(section_keys_, key) != section_keys_.end())) return key;
  }
  return kNoRecordKey;
}

bool FilterSectionRewrite::Write(std::span<const std::pair<int32_t, std::string>> records) {
  std::vector<KeyedRecord> all = kept_;
  for (const auto& [key, record] : records) {
    const ByteSpan bytes = TextBytes(record);
    all.push_back({Bytes(bytes.begin(), bytes.end()), {key}});
  }
  // Has to come before the handle is given up, as the layout still uses `file_`.
  const Bytes laid_out = RecordFileLayOut(file_, kMaxRecordKeys, all);
  RecordFileAbandon(file_);  // the handle only read, and held the file against other writers
  // An empty layout is a failure, and returning here leaves the old file as it is.
  if (laid_out.empty()) return false;
  if (platform::WriteWholeFile(path_, AsText(laid_out)) != platform::Error::kOk) {
    return kLog.Trace("Error writing file " + path_), false;
  }
  return true;
}

}  // namespace zrbond
