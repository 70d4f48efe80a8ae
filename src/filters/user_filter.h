// One stored user filter of the filters file, and the operations on that file.
//
// The results follow the file's older callers: 1 for success, 0 for failure, and -1 for a key that was not found.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filters/user_filter_record.h"
#include "platform/resources.h"

namespace zrbond {

// Limits of the texts of a tuple. A longer text is never cut: the filter cannot be saved.
inline constexpr size_t kMaxTupleFieldText = 64;
inline constexpr size_t kMaxTupleOperatorText = 64;
inline constexpr size_t kMaxTupleValueText = 256;
inline constexpr uint32_t kLogicAnd = 0;
inline constexpr uint32_t kLogicOr = 1;
inline constexpr uint32_t kLogicRecordBased = 2;

// What GetRelativeDateKind tells.
inline constexpr int kNoRelativeDates = 0;
inline constexpr int kRelativeDays = 1;
inline constexpr int kRelativeMinutes = 2;

struct UserFilterItem {
  uint8_t kind = 0;
  std::string text;

  bool operator==(const UserFilterItem&) const = default;
};

// One condition as it is stored: field, operator and value, with the time zone at the time it was made.
struct UserFilterTuple {
  bool flag = false;
  uint32_t map_code = 0;
  int32_t time_zone_bias = 0;  // hours
  int32_t standard_bias = 0;
  int32_t daylight_bias = 0;
  UserFilterItem field;
  UserFilterItem op;
  UserFilterItem value;

  bool operator==(const UserFilterTuple&) const = default;
};

// The biases come from the current time zone, 0 when the system cannot tell.
UserFilterTuple CreateUserFilterTuple(uint8_t field_kind, std::string_view field_text, uint8_t operator_kind,
                                      std::string_view operator_text, uint8_t value_kind, std::string_view value_text);

// A filter found by ListFilters.
struct StoredFilterEntry {
  int32_t key = kNoRecordKey;
  std::string name;
};

// The texts of the store's operator rows come from a resource module, or, without one, are the English ones.
class CZRUserFilterObj {
 public:
  CZRUserFilterObj() { Reset(); }

  void SetResourceModule(const platform::ResourceModule& module) { module_ = module; }
  // The text of a string id: from the module when one is set (empty when it lacks the id), else the English one.
  std::string LoadString(uint32_t string_id) const;

  // Resets and remembers the path; reads the record of `key` unless it is negative (which gives 0: a new filter).
  int Load(int32_t key, const std::string& path);
  // Stores the filter under its key, or a new one. A failure leaves the file's records and keys as they were.
  int Save(uint16_t paired_system_id, uint16_t section_id, uint16_t field_list_index, std::string_view name,
           uint32_t flag);
  // Takes the values as Save does and gives the record that it would store; false when its expression cannot be built.
  bool BuildRecord(uint16_t paired_system_id, uint16_t section_id, uint16_t field_list_index, std::string_view name,
                   uint32_t flag, std::string* record);
  // Reads a stored record, as brought up to date, as Load reads the record of a key.
  bool LoadRecord(std::string_view record);
  int Delete();

  // The filters of a section in key order. A record that cannot be read is passed over. Nothing when the file cannot
  // be opened; `*whole`, unless null, tells whether the file was missing or read without a fault.
  std::vector<StoredFilterEntry> ListFilters(uint32_t paired_system_id, uint32_t section_id, uint32_t flag,
                                             bool* whole = nullptr);
  // -1 when there is none.
  int32_t FindFilterByName(uint32_t paired_system_id, uint32_t section_id, std::string_view name, uint32_t flag);

  // The word that joins the conditions: AND for logic 0, else OR. Empty when it is longer than 15 bytes.
  std::string GetTypeText() const;
  int GetRelativeDateKind() const;
  // The expression area of the record; false when a tuple has no keyword or a text or part is too long.
  // `part_too_long`, unless null, tells the last.
  bool BuildExpressionText(std::string* expression, bool* part_too_long = nullptr) const;
  // Reads the head of the key's record into the object, and gives part 1 or, with `both_parts`, the whole expression
  // area.
  int ReadFields(std::string* text, bool both_parts);

  void Reset();

  bool new_format = false;
  int32_t key = kNoRecordKey;
  std::string file_path;
  std::string name;
  uint16_t paired_system_id = 0xFFFF;
  uint16_t section_id = 0xFFFF;
  uint16_t field_list_index = 0xFFFF;
  uint32_t flag = 0;
  uint32_t logic = kLogicAnd;
  std::vector<UserFilterTuple> tuples;               // logic 0 and 1
  std::vector<std::vector<UserFilterTuple>> groups;  // logic 2
  uint32_t refresh_word = 0;

 private:
  bool TakeFields(std::string_view record, std::string* text, bool both_parts);
  bool ParsePart1(std::string_view part1);
  bool ParseTuples(std::string_view part1);
  bool ParseGroups(std::string_view part1);
  std::optional<std::string> ConditionText() const;
  std::optional<std::string> ComparisonText(const UserFilterTuple& tuple) const;
  std::optional<std::string> RangeText(const UserFilterTuple& tuple) const;
  std::string FormatValue(uint8_t value_kind, std::string_view text) const;
  std::optional<std::string_view> FindKeyword(const UserFilterTuple& tuple) const;
  template <typename Visit>
  bool ForEachMatchingRecord(uint32_t paired_system_id, uint32_t section_id, uint32_t flag, Visit visit,
                             bool* whole = nullptr);

  platform::ResourceModule module_;
};

// The filters file written anew with the stored filters of one section replaced, and without the space of records
// deleted before. The new file is written beside the old one and renamed over it, so that a crash or a failure leaves
// the old file, and no record of another section is ever lost on the way.
class FilterSectionRewrite {
 public:
  FilterSectionRewrite() = default;
  FilterSectionRewrite(const FilterSectionRewrite&) = delete;
  FilterSectionRewrite& operator=(const FilterSectionRewrite&) = delete;
  ~FilterSectionRewrite() { RecordFileAbandon(file_); }  // it only reads

  // Reads the file, which may be missing, and keeps it from being changed until Write. The section's filters are the
  // records that Load reads for it with flag 0. False when a record that is to stay cannot be read whole.
  bool Read(const std::string& path, uint32_t paired_system_id, uint32_t section_id);
  // The keys of the section's stored filters.
  const std::vector<int32_t>& section_keys() const { return section_keys_; }
  // The lowest key that no record that stays holds, none of `taken`, and with `unused_before` none that any record
  // holds now; kNoRecordKey when there is none.
  int32_t FreeKey(std::span<const int32_t> taken, bool unused_before) const;
  // Stores these records, each under its key, in place of the section's.
  bool Write(std::span<const std::pair<int32_t, std::string>> records);

 private:
  std::string path_;
  RecordFile file_;
  std::vector<KeyedRecord> kept_;
  std::vector<int32_t> section_keys_;
};

// The text of one tuple in part 1; none when a text is over its limit.
std::optional<std::string> UserFilterTupleText(const UserFilterTuple& tuple);
// Reads one tuple at `*at` and moves past it; false for a tuple that breaks off.
bool ReadUserFilterTuple(std::string_view text, size_t* at, UserFilterTuple* tuple);

// Where a range value "'first' AND 'second'" divides: the first " <and> " with a quote on each side, or else the first
// " <and> ". npos when there is none.
size_t FindRangeSplit(std::string_view text, std::string_view and_word, bool* between_quotes);

// Text helpers of the filters.
// The text with `mark` on either side, as in "'value'" and " AND ".
std::string Enclosed(std::string_view text, char mark);
bool IsFieldReference(std::string_view text);
std::string_view StripFieldBrackets(std::string_view text);
// Without one pair of enclosing quotes, when the text has at least three characters.
std::string_view StripQuotes(std::string_view text);

}  // namespace zrbond
