// What is known of an attendee, and its exchange with the attendee library's objects.
#pragma once

#include <cstdint>
#include <optional>

#include "peers/attendee_library.h"
#include "records/dates/date_time.h"
#include "records/recipients/recipient.h"

namespace zrbond {

struct AttendeeValue {
  int32_t flag = 0;
  uint32_t type = 1;
  uint32_t state = 0;
  std::optional<DateTimeValue> first_date_time;
  std::optional<DateTimeValue> second_date_time;
  std::optional<RecipientValue> recipient;
  std::optional<RecipientValue> linked_recipient;

  // An absent recipient equals an empty one, which a host brings about just by asking for it.
  bool operator==(const AttendeeValue& other) const;
};

// A property that cannot be read keeps its default.
AttendeeValue FromAttendee(IAttendee& attendee);
// Stops at the first property that the library refuses.
[[nodiscard]] Result ToAttendee(const AttendeeValue& value, IAttendee& attendee);

}  // namespace zrbond
