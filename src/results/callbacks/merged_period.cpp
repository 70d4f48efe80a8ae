/*
 * Collects the start and end of an appointment or a to-do, field by field, and then tells whether
 * the end comes before the start. Add sorts fields by map code into four texts that both kinds of
 * record share. EndsBeforeItStarts reads those texts, so it belongs after the last Add; with
 * nothing added it answers false.
 */
#include "results/callbacks/merged_period.h"

#include "connectors/fields/connector_field.h"
#include "platform/text.h"
#include "runtime/dates/dates.h"

namespace zrbond {
namespace {

// Map codes.
constexpr int32_t kAppointmentStartDate = 17020;
constexpr int32_t kAppointmentStartTime = 17030;
constexpr int32_t kAppointmentEndDate = 17040;
constexpr int32_t kAppointmentEndTime = 17050;
constexpr int32_t kToDoStartDate = 19000;
constexpr int32_t kToDoStartTime = 19010;
constexpr int32_t kToDoDueDate = 19020;
constexpr int32_t kToDoDueTime = 19030;

// A longer text is no date or time at all, and counts as missing.
constexpr size_t kLongestValue = 15;

// An empty or too long text leaves an earlier value in place instead of clearing it.
void KeepText(const CRecordFieldImpl& field, std::string* kept) {
  const auto& text = field.text();
  if (text && !text->empty() && text->size() <= kLongestValue) *kept = platform::Utf16ToUtf8(*text);
}

}  // namespace

void MergedPeriod::Add(const CRecordFieldImpl& field) {
  const FieldRecord& record = field.description().record();
  switch (record.MapCode) {
    case kAppointmentStartDate:
    case kToDoStartDate:
      KeepText(field, &start_date_);
      start_date_is_mapped_ = IsFieldMapped(record);
      break;
    case kAppointmentStartTime:
    case kToDoStartTime:
      KeepText(field, &start_time_);
      break;
    case kAppointmentEndDate:
      KeepText(field, &end_date_);
      break;
    case kToDoDueDate:
      KeepText(field, &end_date_);
      // Appointment end dates do not touch this flag, so the exception in EndsBeforeItStarts
      // concerns to-dos only.
      due_date_is_mapped_conflict_ = IsFieldMapped(record) && field.state() == kFieldStateConflict;
      break;
    case kAppointmentEndTime:
    case kToDoDueTime:
      KeepText(field, &end_time_);
      break;
  }
}

bool MergedPeriod::EndsBeforeItStarts() const {
  // Times count only when a date is missing or both dates are the same text: 17:00 to 9:00 on one
  // day gives true, but between two different dates the times are ignored.
  if (start_date_.empty() || end_date_.empty() || start_date_ == end_date_) return EndTimeIsEarlier();
  // A start date that the other connector does not have must not rule out that connector's due date.
  if (due_date_is_mapped_conflict_ && !start_date_is_mapped_) return false;
  return DateTextToDayNumber(start_date_) > DateTextToDayNumber(end_date_);
}

bool MergedPeriod::EndTimeIsEarlier() const {
  return !start_time_.empty() && !end_time_.empty() && TimeTextToSeconds(start_time_) > TimeTextToSeconds(end_time_);
}

}  // namespace zrbond
