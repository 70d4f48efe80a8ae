// One attendee in a field's attendee list, as a host reads and changes it.
#pragma once

#include <cstdint>

#include "records/attendees/attendee_value.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/recipients.h"

namespace zrbond {

// One attendee. It shares its recipients and dates with the host, whose changes to them are changes to it.
// Reference-counted.
class CAttendeeInfoImpl final : public IAttendeeInfo {
 public:
  explicit CAttendeeInfoImpl(const AttendeeValue& value = {});

  [[nodiscard]] Result GetRecipient(IRecipient** recipient) override;
  [[nodiscard]] Result GetAttendeeFlag(int32_t* flag) override;
  [[nodiscard]] Result SetAttendeeFlag(int32_t flag) override;
  [[nodiscard]] Result GetAttendeeType(uint32_t* type) override;
  [[nodiscard]] Result SetAttendeeType(uint32_t type) override;
  [[nodiscard]] Result GetAttendeeState(uint32_t* state) override;
  [[nodiscard]] Result SetAttendeeState(uint32_t state) override;
  [[nodiscard]] Result GetLinkedRecipient(IRecipient** recipient) override;
  [[nodiscard]] Result GetDateTime(int32_t which, IDateTime** date) override;
  [[nodiscard]] Result SetDateTime(int32_t which, IDateTime* date) override;
  void Release() override { references_.Release(this); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

  uint32_t AddRef() { return references_.Add(); }
  AttendeeValue value() const;

 private:
  RefPtr<CDateTimeImpl>& date_time(int32_t which) {
    return which == kAttendeeFirstDateTime ? first_date_time_ : second_date_time_;
  }

  RefCount references_;
  uint32_t type_;
  uint32_t state_;
  int32_t flag_;
  // Each is null while absent.
  RefPtr<CDateTimeImpl> first_date_time_;
  RefPtr<CDateTimeImpl> second_date_time_;
  RefPtr<CRecipientImpl> recipient_;
  RefPtr<CRecipientImpl> linked_recipient_;
};

}  // namespace zrbond
