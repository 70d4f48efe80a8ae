/*
 * Converts an attendee between the attendee library's object and a plain AttendeeValue that can be
 * copied and compared. Reading goes property by property through the Property class, where an
 * unreadable property falls back to a default or to nothing. Writing goes through the setters, and
 * the first failure ends it. A date with its time takes two text properties, so both directions
 * carry a pair of them. The directions are not mirror images: a write sends one address per
 * recipient, and the linked recipient in one state only.
 */
#include "records/attendees/attendee_value.h"

#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "records/recipients/address_types.h"
#include "runtime/dates/dates.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

struct DateTimeProperties {
  AttendeeProperty date;
  AttendeeProperty time;
};

constexpr DateTimeProperties kFirstDateTime = {kAttendeeFirstDate, kAttendeeFirstTime};
constexpr DateTimeProperties kSecondDateTime = {kAttendeeSecondDate, kAttendeeSecondTime};

// Lengths in UTF-16 units. The length alone decides whether a text is taken and which parser gets
// it.
constexpr size_t kDateLength = 8;
constexpr size_t kTimeLength = 6;
constexpr size_t kHourMinuteLength = 4;

// A property as the library handed it out. Empty when it could not be read.
class Property {
 public:
  Property(IAttendee& attendee, AttendeeProperty property) {
    // A failed call may leave the variant half filled. It is cleared before its type is looked at,
    // or the next line could take ownership of a stray pointer.
    if (Failed(attendee.GetProperty(property, &value_))) value_ = {};
    if (value_.type == kVariantText) text_owner_.reset(value_.text);
  }

  int32_t BooleanOr(int32_t fallback) const { return HoldsNumber() ? value_.boolean : fallback; }
  uint32_t NumberOr(uint32_t fallback) const { return HoldsNumber() ? value_.number : fallback; }

  // Nothing for a variant of another type, but an empty string for a text whose pointer is null.
  // The result is a copy, because the library's string is freed together with this Property.
  std::optional<std::u16string> text() const {
    if (value_.type != kVariantText) return std::nullopt;
    return value_.text ? value_.text : u"";
  }

 private:
  // Whatever is neither empty nor text counts as a number, and the callers read their member
  // without converting from the stored type.
  bool HoldsNumber() const { return value_.type != kVariantEmpty && value_.type != kVariantText; }

  Variant value_{};
  platform::BasicStringPtr text_owner_;
};

// Date and time are taken independently, and a text of the wrong length counts as missing. A date
// of 8 units with a time of 5 gives the date at 00:00:00; if neither fits, there is no value at
// all.
std::optional<DateTimeValue> GetDateTime(IAttendee& attendee, const DateTimeProperties& properties) {
  const std::u16string date_text = Property(attendee, properties.date).text().value_or(u"");
  const std::u16string time_text = Property(attendee, properties.time).text().value_or(u"");
  const bool has_date = date_text.size() == kDateLength;
  const bool has_time = time_text.size() == kTimeLength || time_text.size() == kHourMinuteLength;
  if (!has_date && !has_time) return std::nullopt;

  // A date or a time that does not exist is refused, and stays zero.
  const platform::CodePage code_page = platform::CodePage::Ansi();
  // Used on the stack for the checks in SetDate and SetTime. No reference to it leaves this
  // function, so nothing may call Release on it.
  CDateTimeImpl date_time;
  if (has_date) {
    const CalendarDate date = SplitDateText(code_page.FromUtf16(date_text));
    IgnoreFailure(date_time.SetDate(date.year, date.month, date.day), "a date that does not exist stays zero");
  }
  if (has_time) {
    const std::string digits = code_page.FromUtf16(time_text);
    const TimeOfDay time = time_text.size() == kTimeLength ? SplitTimeText(digits) : SplitHourMinuteText(digits);
    IgnoreFailure(date_time.SetTime(time.hours, time.minutes, time.seconds), "a time that does not exist stays zero");
  }
  return date_time.value();
}

// An address counts only together with its type. A name alone gives a recipient without addresses;
// an address without type or name gives nothing.
std::optional<RecipientValue> GetRecipient(IAttendee& attendee) {
  const std::optional<std::u16string> address = Property(attendee, kAttendeeAddress).text();
  const std::optional<std::u16string> type = Property(attendee, kAttendeeAddressType).text();
  const std::optional<std::u16string> name = Property(attendee, kAttendeeDisplayName).text();
  const bool has_address = address && type;
  if (!has_address && !name) return std::nullopt;
  RecipientValue recipient;
  recipient.name = name.value_or(u"");
  if (has_address) recipient.addresses.push_back({*address, AddressTypeFromNameW(*type)});
  return recipient;
}

[[nodiscard]] Result SetBoolean(IAttendee& attendee, AttendeeProperty property, int32_t boolean) {
  Variant value{};
  value.type = kVariantBoolean;
  // The variant keeps a boolean in 16 bits, so only the low half of the flag is sent; -1 stays -1.
  value.boolean = static_cast<int16_t>(boolean);
  return attendee.SetProperty(property, &value);
}

[[nodiscard]] Result SetNumber(IAttendee& attendee, AttendeeProperty property, uint32_t number) {
  Variant value{};
  value.type = kVariantUnsigned;
  value.number = number;
  return attendee.SetProperty(property, &value);
}

// The variant only borrows the string. `copy` owns it and frees it on return, after SetProperty is
// done with it.
[[nodiscard]] Result SetText(IAttendee& attendee, AttendeeProperty property, std::u16string_view text) {
  const platform::BasicStringPtr copy(platform::AllocateBasicString(text));
  if (!copy) return SE_E_OUT_OF_MEMORY;
  Variant value{};
  value.type = kVariantText;
  value.text = copy.get();
  return attendee.SetProperty(property, &value);
}

[[nodiscard]] Result SetDateTime(IAttendee& attendee, const DateTimeProperties& properties,
                                 const DateTimeValue& value) {
  const platform::CodePage code_page = platform::CodePage::Ansi();
  RETURN_IF_FAILED(SetText(attendee, properties.date, code_page.ToUtf16(FormatDateText(DatePartOf(value)))));
  return SetText(attendee, properties.time, code_page.ToUtf16(FormatTimeText(TimePartOf(value))));
}

// The name is written even when it is empty. Of several addresses only the first goes out, so a
// recipient with three comes back from FromAttendee with one.
[[nodiscard]] Result SetRecipient(IAttendee& attendee, const RecipientValue& recipient) {
  RETURN_IF_FAILED(SetText(attendee, kAttendeeDisplayName, recipient.name));
  if (recipient.addresses.empty()) return kOk;
  const RecipientAddress& first = recipient.addresses.front();
  RETURN_IF_FAILED(SetText(attendee, kAttendeeAddress, first.text));
  return SetText(attendee, kAttendeeAddressType, AddressTypeNameW(first.type));
}

bool SameRecipient(const std::optional<RecipientValue>& a, const std::optional<RecipientValue>& b) {
  return a.value_or(RecipientValue()) == b.value_or(RecipientValue());
}

}  // namespace

// Flags are compared as numbers, not as truth values: 1 and -1 make two attendees differ.
bool AttendeeValue::operator==(const AttendeeValue& other) const {
  return flag == other.flag && type == other.type && state == other.state && first_date_time == other.first_date_time &&
         second_date_time == other.second_date_time && SameRecipient(recipient, other.recipient) &&
         SameRecipient(linked_recipient, other.linked_recipient);
}

AttendeeValue FromAttendee(IAttendee& attendee) {
  AttendeeValue value;
  // The fallbacks are the defaults of the fresh value, so an unreadable type stays 1, and the flag
  // and the state stay 0.
  value.flag = Property(attendee, kAttendeeFlag).BooleanOr(value.flag);
  value.type = Property(attendee, kAttendeeType).NumberOr(value.type);
  value.state = Property(attendee, kAttendeeState).NumberOr(value.state);
  value.first_date_time = GetDateTime(attendee, kFirstDateTime);
  value.second_date_time = GetDateTime(attendee, kSecondDateTime);
  value.recipient = GetRecipient(attendee);
  if (const std::optional<std::u16string> text = Property(attendee, kAttendeeLinkedRecipient).text()) {
    value.linked_recipient = RecipientFromText(*text);
  }
  return value;
}

// An absent date or recipient is skipped, not cleared, so the object should be a new one, as
// AppendAttendee supplies. After a failure the properties already written remain set.
Result ToAttendee(const AttendeeValue& value, IAttendee& attendee) {
  RETURN_IF_FAILED(SetBoolean(attendee, kAttendeeFlag, value.flag));
  RETURN_IF_FAILED(SetNumber(attendee, kAttendeeState, value.state));
  RETURN_IF_FAILED(SetNumber(attendee, kAttendeeType, value.type));
  if (value.first_date_time) RETURN_IF_FAILED(SetDateTime(attendee, kFirstDateTime, *value.first_date_time));
  if (value.second_date_time) RETURN_IF_FAILED(SetDateTime(attendee, kSecondDateTime, *value.second_date_time));
  if (value.recipient) RETURN_IF_FAILED(SetRecipient(attendee, *value.recipient));
  const std::optional<RecipientValue>& linked = value.linked_recipient;
  // In any other state a linked recipient is left out and the result is still success. Only the
  // text of its first address is written, not its name.
  if (value.state != kAttendeeStateLinked || !linked || linked->addresses.empty()) return kOk;
  return SetText(attendee, kAttendeeLinkedRecipient, linked->addresses.front().text);
}

}  // namespace zrbond
