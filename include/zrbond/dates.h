// Dates, lists of dates, and the date range of a section pair.
//
// A null pointer gives SE_E_NULL_POINTER, and so does a value outside its range; nothing is stored then.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// A calendar date and a time of day. In the empty date every component is 0. Reference-counted.
class IDateTime {
 public:
  [[nodiscard]] virtual Result GetYear(uint32_t* year) = 0;
  // 1 is January.
  [[nodiscard]] virtual Result GetMonth(uint32_t* month) = 0;
  [[nodiscard]] virtual Result GetDay(uint32_t* day) = 0;
  [[nodiscard]] virtual Result GetHour(uint32_t* hour) = 0;
  [[nodiscard]] virtual Result GetMinute(uint32_t* minute) = 0;
  [[nodiscard]] virtual Result GetSecond(uint32_t* second) = 0;
  // Takes any real date of the years 1900 to 3099. The time stays.
  [[nodiscard]] virtual Result SetDate(int32_t year, int32_t month, int32_t day) = 0;
  // Takes 0:00:00 to 23:59:59. The date stays.
  [[nodiscard]] virtual Result SetTime(int32_t hour, int32_t minute, int32_t second) = 0;
  virtual void Release() = 0;
  // Returns the new count.
  virtual uint32_t AddRef() = 0;

 protected:
  ~IDateTime() = default;
};

// Dates in the order of their adding. Reference-counted. GetItem and Remove give SE_E_OBJECT_CREATE_FAILED on an empty
// list, and SE_E_INDEX_OUT_OF_RANGE for any other bad index.
class IDateTimeList {
 public:
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // The list's own date, not a copy. The caller releases it.
  [[nodiscard]] virtual Result GetItem(int32_t index, IDateTime** date) = 0;
  // Appends an empty date, for the caller to set and release.
  [[nodiscard]] virtual Result AddNew(IDateTime** date) = 0;
  // Takes a date out; the later ones move up.
  [[nodiscard]] virtual Result Remove(int32_t index) = 0;
  virtual void Release() = 0;
  // Returns the new count.
  virtual uint32_t AddRef() = 0;

 protected:
  ~IDateTimeList() = default;
};

// Which dates a section pair synchronizes.
enum DateRangeType : uint16_t {
  kDateRangeAll = 0,
  kDateRangeCustom = 1,  // from the start date to the end date
  kDateRangeOneWeek = 2,
  kDateRangeTwoWeeks = 3,
  kDateRangeThirtyDays = 4,
  kDateRangeAroundToday = 5,  // by the days back and the days forward
  kDateRangeFuture = 6,
};

// A copy of a section pair's date range. Changes count once it is handed to ISyncEngine::SetSectionData.
class IDateRange {
 public:
  // A copy of the start, which the caller releases.
  [[nodiscard]] virtual Result GetStart(IDateTime** date) = 0;
  // Copies the date and the time. If one of the two is not valid (as in the empty date) it is left out, and the call
  // still succeeds.
  [[nodiscard]] virtual Result SetStart(IDateTime* date) = 0;
  // The same for the end.
  [[nodiscard]] virtual Result GetEnd(IDateTime** date) = 0;
  [[nodiscard]] virtual Result SetEnd(IDateTime* date) = 0;
  // The days before and after today for kDateRangeAroundToday. The setters refuse a negative number.
  [[nodiscard]] virtual Result GetDaysBack(int32_t* days) = 0;
  [[nodiscard]] virtual Result SetDaysBack(int32_t days) = 0;
  [[nodiscard]] virtual Result GetDaysForward(int32_t* days) = 0;
  [[nodiscard]] virtual Result SetDaysForward(int32_t days) = 0;
  // A DateRangeType, or -1 while none is set.
  [[nodiscard]] virtual Result GetRangeType(int32_t* type) = 0;
  [[nodiscard]] virtual Result SetRangeType(uint16_t type) = 0;
  // Destroys the range.
  virtual void Release() = 0;

 protected:
  ~IDateRange() = default;
};

}  // namespace zrbond
