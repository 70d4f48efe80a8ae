// The view of a field as a list of attendees.
#pragma once

#include <cstdint>
#include <vector>

#include "records/attendees/attendee_info.h"
#include "records/record_field.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/recipients.h"

namespace zrbond {

// The attendees in a field's text. Loading can pass some over, so the text is written again only when the attendees
// differ from those loaded. Reference-counted.
class CAttendeesImpl final : public IAttendees {
 public:
  explicit CAttendeesImpl(CRecordFieldImpl& field) : field_(RefPtr<CRecordFieldImpl>::Share(&field)) {}
  ~CAttendeesImpl();

  // Called once, before the view is handed out. SE_E_NULL_POINTER for a field without text or with one that the
  // attendee library rejects, SE_E_OBJECT_CREATE_FAILED without that library.
  [[nodiscard]] Result Load();

  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result AddNew(int32_t* index, IAttendeeInfo** attendee) override;
  [[nodiscard]] Result GetItem(int32_t index, IAttendeeInfo** attendee) override;
  void Release() override { references_.Release(this); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

 private:
  [[nodiscard]] Result WriteBack();

  std::vector<RefPtr<CAttendeeInfoImpl>> attendees_;
  std::vector<AttendeeValue> loaded_;
  RefCount references_;
  RefPtr<CRecordFieldImpl> field_;
};

}  // namespace zrbond
