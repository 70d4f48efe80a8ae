// The history of a section pair, as this translator writes it: one record for each pair of records that the last run
// left in step, with the values of both. The library reads the same file for the results of the run.
//
// The file has the partner's layout (history mode 2): the main system's values stand under its Labels, and the
// partner's under its Labels behind kOwnSideMark. A fixed-list value of the main system is stored as its value-map
// key when the map has one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peers/field_value_match.h"
#include "translator/pair_layout.h"

namespace zrbond::standin {

// Values by field position; a field without a value has the empty text.
using FieldValues = std::vector<std::string>;

struct HistoryEntry {
  int32_t number = 0;  // of its record in the file
  FieldValues main;
  FieldValues partner;
};

// The history files of one pair in the status folder: "<name>.zhf" and the ones before it, "<name>.bk0" and so on.
class PairHistory {
 public:
  PairHistory(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Whether an earlier run left a history: the latest file, or else the one before it, which is the latest of a run
  // that was cut short after moving the files back and before writing the new one.
  bool Exists() const;

  // The entries of that file. Nothing when it exists but cannot be read.
  std::optional<std::vector<HistoryEntry>> Read(const PairLayout& layout, IFieldValueMatch* maps) const;

  // Moves each file back by one, keeping the latest `kept` besides the one that is now latest. False, with every file
  // where it was, when one cannot be moved.
  bool Rotate(int32_t kept) const;

  // Writes the latest file; the entries' numbers are the record numbers.
  bool Write(const PairLayout& layout, const std::vector<HistoryEntry>& entries, IFieldValueMatch* maps) const;

 private:
  std::string PathOf(int32_t backup) const;
  void RemoveDropped() const;
  // The file that Exists finds; the latest when there is none.
  std::string LatestPath() const;

  std::string folder_;
  std::string name_;
};

}  // namespace zrbond::standin
