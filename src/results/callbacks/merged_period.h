// Whether a merge of two conflicting records would end before it starts.
#pragma once

#include <string>

#include "records/record_field.h"

namespace zrbond {

// The start and the end of an appointment or a to-do, collected from the fields that a merge would give it.
class MergedPeriod {
 public:
  // Keeps the field's value if it is one of the four.
  void Add(const CRecordFieldImpl& field);
  bool EndsBeforeItStarts() const;

 private:
  bool EndTimeIsEarlier() const;

  // As stored; empty when not known.
  std::string start_date_;
  std::string start_time_;
  std::string end_date_;
  std::string end_time_;

  bool start_date_is_mapped_ = true;
  bool due_date_is_mapped_conflict_ = false;
};

}  // namespace zrbond
