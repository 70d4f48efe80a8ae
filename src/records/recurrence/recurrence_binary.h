// The binary value of a recurrence field: the pattern's length and the pattern, then the exception list's length in
// bytes and its day numbers. Both lengths are 32-bit, and both are 0 for a record that does not repeat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/abi.h"
#include "platform/bytes.h"
#include "zrbond/recurrence.h"

namespace zrbond {

ZRBOND_BEGIN_STORED

struct RepeatPattern {
  int16_t type;
  int32_t start_day;
  int32_t end_day;
  int16_t interval;
  int16_t occurrences;
  uint8_t peer_bytes_14[62];  // the connectors' own; kept as read
  int16_t day_of_month;
  int16_t month_of_year;
  int16_t day_of_week;
  int16_t week_of_month;
  std::array<int16_t, kRepeatWeekDayCount> week_days;
  std::array<int16_t, kRepeatMonthCount> months;
  std::array<int16_t, kRepeatWeekCount> weeks;
  int16_t exception_count;
  uint16_t peer_word_134;  // kept as read
  uint64_t reserved;       // written as 0
};

ZRBOND_END_STORED

static_assert(sizeof(RepeatPattern) == 144);
static_assert(offsetof(RepeatPattern, day_of_month) == 76 && offsetof(RepeatPattern, exception_count) == 132);

inline constexpr size_t kNoRecurrenceSize = 2 * sizeof(uint32_t);
inline constexpr size_t kPatternOffset = sizeof(uint32_t);
inline constexpr size_t kExceptionsOffset = kNoRecurrenceSize + sizeof(RepeatPattern);

// The pattern keeps its counts in 16 bits.
inline constexpr int32_t kMaxRepeatCount = std::numeric_limits<int16_t>::max();

struct Recurrence {
  RepeatPattern pattern{};
  std::vector<int32_t> exception_days;  // at most kMaxRepeatCount; encoding sets the pattern's count from it
};

// Never fails: what a short or damaged value does not hold is 0 or left out.
Recurrence DecodeRecurrence(ByteSpan binary);
Bytes EncodeRecurrence(const Recurrence& recurrence);

// The binary value of two parts that were stored apart, as in history files and stored conflicts.
Bytes JoinRecurrenceBinary(ByteSpan pattern, ByteSpan exceptions);

}  // namespace zrbond
