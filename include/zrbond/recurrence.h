// How an appointment or a task repeats.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/dates.h"

namespace zrbond {

// The lengths of the three selections of a recurrence.
inline constexpr int kRepeatWeekDayCount = 7;
inline constexpr int kRepeatMonthCount = 12;
inline constexpr int kRepeatWeekCount = 5;

// A view of a record's recurrence field; see IRecordField::GetObject. It reads the field when it is made and writes it
// when its last reference is released, so of two views of one field the one released later wins. It keeps its field
// alive.
//
// A null pointer gives SE_E_NULL_POINTER, and so does a value outside its range; nothing is stored then.
class IRepeatField {
 public:
  // The connectors define the types. Type 0 with fewer than 2 occurrences means that the record does not repeat, and
  // the other values are then not kept.
  [[nodiscard]] virtual Result GetRepeatType(int32_t* type) = 0;
  [[nodiscard]] virtual Result SetRepeatType(uint16_t type) = 0;
  // A new date, which the caller releases; the empty date when none is set.
  [[nodiscard]] virtual Result GetStartDate(IDateTime** date) = 0;
  // Takes the date without its time. One that is no date of the years 1900 to 3099 changes nothing, and succeeds.
  [[nodiscard]] virtual Result SetStartDate(IDateTime* date) = 0;
  // The same for the end.
  [[nodiscard]] virtual Result GetEndDate(IDateTime** date) = 0;
  [[nodiscard]] virtual Result SetEndDate(IDateTime* date) = 0;
  // 0 to 32767.
  [[nodiscard]] virtual Result GetInterval(int32_t* interval) = 0;
  [[nodiscard]] virtual Result SetInterval(int32_t interval) = 0;
  // 0 to 32767.
  [[nodiscard]] virtual Result GetOccurrences(int32_t* occurrences) = 0;
  [[nodiscard]] virtual Result SetOccurrences(int32_t occurrences) = 0;
  // 1 to 31. This getter and the next three give 0 while nothing is set.
  [[nodiscard]] virtual Result GetDayOfMonth(int32_t* day) = 0;
  [[nodiscard]] virtual Result SetDayOfMonth(int32_t day) = 0;
  // 1 to 12.
  [[nodiscard]] virtual Result GetMonthOfYear(int32_t* month) = 0;
  [[nodiscard]] virtual Result SetMonthOfYear(int32_t month) = 0;
  // 1 to 7.
  [[nodiscard]] virtual Result GetDayOfWeek(int32_t* day) = 0;
  [[nodiscard]] virtual Result SetDayOfWeek(int32_t day) = 0;
  // 1 to 5.
  [[nodiscard]] virtual Result GetWeekOfMonth(int32_t* week) = 0;
  [[nodiscard]] virtual Result SetWeekOfMonth(int32_t week) = 0;
  // kRepeatWeekDayCount values, of which the low 16 bits are kept. The getter's array belongs to the view, and its next
  // call writes it anew.
  [[nodiscard]] virtual Result SetWeekDays(const uint32_t* values) = 0;
  [[nodiscard]] virtual Result GetWeekDays(uint32_t** values) = 0;
  // The same with kRepeatMonthCount values.
  [[nodiscard]] virtual Result SetMonths(const uint32_t* values) = 0;
  [[nodiscard]] virtual Result GetMonths(uint32_t** values) = 0;
  // The same with kRepeatWeekCount values.
  [[nodiscard]] virtual Result SetWeeks(const uint32_t* values) = 0;
  [[nodiscard]] virtual Result GetWeeks(uint32_t** values) = 0;
  // Replaces the days on which the record does not occur: at most 32767. The list stays the caller's.
  [[nodiscard]] virtual Result SetExceptions(IDateTimeList* dates) = 0;
  // Those days in a new list, which the caller releases. To change them, change the list and pass it to SetExceptions.
  [[nodiscard]] virtual Result GetExceptions(IDateTimeList** dates) = 0;
  virtual void Release() = 0;

 protected:
  // The slot of the destructor, which only Release may call.
  virtual void Destroy() = 0;
  ~IRepeatField() = default;

 public:
  // Returns the new count.
  virtual uint32_t AddRef() = 0;
};

}  // namespace zrbond
