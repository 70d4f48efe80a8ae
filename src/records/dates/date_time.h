// The date object, and the conversions from and to the forms in which the rest of the system keeps dates.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/return_if.h"
#include "runtime/dates/dates.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/dates.h"

namespace zrbond {

// All 0 is the empty date. Months and days count from 1.
struct DateTimeValue {
  uint32_t second = 0;
  uint32_t minute = 0;
  uint32_t hour = 0;
  uint32_t day = 0;
  uint32_t month = 0;
  uint32_t year = 0;

  bool operator==(const DateTimeValue&) const = default;
};

CalendarDate DatePartOf(const DateTimeValue& value);
TimeOfDay TimePartOf(const DateTimeValue& value);

DateTimeValue DateTimeFromSystemTime(const platform::SystemTime& time);
// In local time, by the zone's offset now rather than on that date.
DateTimeValue DateTimeFromUnixSeconds(int32_t seconds);
// Day 0, which stands for "not set", and numbers out of range give the empty date.
DateTimeValue DateTimeFromDayNumber(int32_t day_number);

// Reads a date object, which may be a host's own. When it refuses its year or month that is the result, and `value`
// stays; any other component that it refuses is 0.
[[nodiscard]] Result ReadDateTime(IDateTime& source, DateTimeValue* value);
// Nothing unless the object holds a real date of the years 1900 to 3099.
std::optional<int32_t> DayNumberOf(IDateTime& date);
// Undoes DateTimeFromUnixSeconds. Nothing unless the object holds a real date and time that 32 bits can count.
std::optional<int32_t> UnixSecondsOf(IDateTime& date);

// Reference-counted.
class CDateTimeImpl final : public IDateTime {
 public:
  CDateTimeImpl() = default;
  explicit CDateTimeImpl(const DateTimeValue& value) : value_(value) {}
  // A copy, or the empty date when `source` cannot be read.
  explicit CDateTimeImpl(IDateTime& source) {
    IgnoreFailure(ReadDateTime(source, &value_), "an unreadable source gives the empty date");
  }

  [[nodiscard]] Result GetYear(uint32_t* year) override;
  [[nodiscard]] Result GetMonth(uint32_t* month) override;
  [[nodiscard]] Result GetDay(uint32_t* day) override;
  [[nodiscard]] Result GetHour(uint32_t* hour) override;
  [[nodiscard]] Result GetMinute(uint32_t* minute) override;
  [[nodiscard]] Result GetSecond(uint32_t* second) override;
  [[nodiscard]] Result SetDate(int32_t year, int32_t month, int32_t day) override;
  [[nodiscard]] Result SetTime(int32_t hour, int32_t minute, int32_t second) override;
  void Release() override { references_.Release(this); }
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CDateTimeImpl() = default;

  // SetDate by day number, where day 0 is 1 January 1900. A number that SetDate cannot take changes nothing.
  void SetDayNumber(int32_t day_number);
  const DateTimeValue& value() const { return value_; }

 private:
  DateTimeValue value_;
  RefCount references_;
};

// Ends a getter: a new date object, which the caller releases.
[[nodiscard]] Result NewDateOut(const DateTimeValue& value, IDateTime** date);

}  // namespace zrbond
