#include "records/attendees/attendee_info.h"

#include <optional>

#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

template <typename Object, typename Value>
RefPtr<Object> ObjectIfPresent(const std::optional<Value>& value) {
  return value ? MakeRef<Object>(*value) : nullptr;
}

template <typename Object>
auto ValueIfPresent(const RefPtr<Object>& object) {
  return object ? std::optional(object->value()) : std::nullopt;
}

}  // namespace

CAttendeeInfoImpl::CAttendeeInfoImpl(const AttendeeValue& value)
    : type_(value.type),
      state_(value.state),
      flag_(value.flag),
      first_date_time_(ObjectIfPresent<CDateTimeImpl>(value.first_date_time)),
      second_date_time_(ObjectIfPresent<CDateTimeImpl>(value.second_date_time)),
      recipient_(ObjectIfPresent<CRecipientImpl>(value.recipient)),
      linked_recipient_(ObjectIfPresent<CRecipientImpl>(value.linked_recipient)) {}

AttendeeValue CAttendeeInfoImpl::value() const {
  return {.flag = flag_,
          .type = type_,
          .state = state_,
          .first_date_time = ValueIfPresent(first_date_time_),
          .second_date_time = ValueIfPresent(second_date_time_),
          .recipient = ValueIfPresent(recipient_),
          .linked_recipient = ValueIfPresent(linked_recipient_)};
}

Result CAttendeeInfoImpl::GetRecipient(IRecipient** recipient) {
  if (!recipient) return SE_E_NULL_POINTER;
  return Guarded([&] {
    if (!recipient_) recipient_ = MakeRef<CRecipientImpl>();
    return ValueOut(recipient_.NewReference(), recipient);
  });
}

Result CAttendeeInfoImpl::GetLinkedRecipient(IRecipient** recipient) {
  if (!recipient) return SE_E_NULL_POINTER;
  return Guarded([&] {
    if (!linked_recipient_ && state_ == kAttendeeStateLinked) linked_recipient_ = MakeRef<CRecipientImpl>();
    return ValueOut(linked_recipient_.NewReference(), recipient);
  });
}

Result CAttendeeInfoImpl::GetAttendeeFlag(int32_t* flag) { return ValueOut(flag_, flag); }

Result CAttendeeInfoImpl::SetAttendeeFlag(int32_t flag) {
  flag_ = flag;
  return kOk;
}

Result CAttendeeInfoImpl::GetAttendeeType(uint32_t* type) { return ValueOut(type_, type); }

Result CAttendeeInfoImpl::SetAttendeeType(uint32_t type) {
  type_ = type;
  return kOk;
}

Result CAttendeeInfoImpl::GetAttendeeState(uint32_t* state) { return ValueOut(state_, state); }

Result CAttendeeInfoImpl::SetAttendeeState(uint32_t state) {
  state_ = state;
  return kOk;
}

Result CAttendeeInfoImpl::GetDateTime(int32_t which, IDateTime** date) {
  if (!date) return SE_E_NULL_POINTER;
  if (!date_time(which)) return SE_E_NO_ATTACHMENT_DATA;
  return ValueOut(date_time(which).NewReference(), date);
}

Result CAttendeeInfoImpl::SetDateTime(int32_t which, IDateTime* date) {
  if (!date) return SE_E_NULL_POINTER;
  return Guarded([&] {
    date_time(which) = MakeRef<CDateTimeImpl>(*date);
    return kOk;
  });
}

}  // namespace zrbond
