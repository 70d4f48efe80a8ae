#include "runtime/profile/profile_dates.h"

#include "runtime/dates/dates.h"
#include "zrbond/dates.h"

namespace zrbond {
namespace {

constexpr CalendarDate kEarliestDate = {1980, 1, 1};
constexpr CalendarDate kLatestDate = {kLastYear, 12, 31};

struct FixedLengthRange {
  uint16_t range_type;
  int32_t days;
};

constexpr FixedLengthRange kFixedLengthRanges[] = {
    {kDateRangeOneWeek, 7},
    {kDateRangeTwoWeeks, 14},
    {kDateRangeThirtyDays, 30},
};

ProfileDays Days(int32_t start, int32_t end) { return {static_cast<uint32_t>(start), static_cast<uint32_t>(end)}; }

}  // namespace

ProfileDays DaysOfRange(uint16_t range_type, int16_t days_back, int16_t days_forward) {
  const int32_t today = GetTodayDayNumber();
  for (const FixedLengthRange& range : kFixedLengthRanges) {
    if (range.range_type == range_type) return Days(today, today + range.days - 1);
  }
  if (range_type == kDateRangeAroundToday) return Days(today - days_back, today + days_forward);
  if (range_type == kDateRangeFuture) return Days(today, DayNumberOrZero(kLatestDate));
  return Days(DayNumberOrZero(kEarliestDate), DayNumberOrZero(kLatestDate));
}

}  // namespace zrbond
