// Which views a field offers, and how each is made.
#include <cstdint>

#include "connectors/fields/connector_field.h"
#include "records/attachments/attachments.h"
#include "records/attachments/formatted_text.h"
#include "records/attendees/attendees_view.h"
#include "records/recipients/recipients_view.h"
#include "records/record_field.h"
#include "records/recurrence/repeat_field.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

template <FieldTypeCode kType>
bool HasType(const FieldRecord& field) {
  return TypeCodeOf(field) == kType;
}

bool HasFormattedText(const FieldRecord& field) { return (field.Attribs & kFieldFlagFormattedText) != 0; }

// The caller casts the pointer back to `Interface`, so it must go out as one.
template <typename Interface, typename View>
[[nodiscard]] Result MakeView(CRecordFieldImpl& field, void** view) {
  *view = static_cast<Interface*>(new View(field));
  return kOk;
}

[[nodiscard]] Result MakeAttendeesView(CRecordFieldImpl& field, void** view) {
  auto attendees = MakeRef<CAttendeesImpl>(field);
  RETURN_IF_FAILED(attendees->Load());
  *view = static_cast<IAttendees*>(attendees.Detach());
  return kOk;
}

struct ViewRule {
  FieldViewKind kind;
  bool (*is_offered)(const FieldRecord& field);
  Result (*make)(CRecordFieldImpl& field, void** view);
};

constexpr ViewRule kViewRules[] = {
    {kFieldViewRecurrence, HasType<kFieldTypeRecurrence>, MakeView<IRepeatField, CRepeatFieldImpl>},
    {kFieldViewRecipients, HasType<kFieldTypeRecipients>, MakeView<IRecipients, CRecipientsImpl>},
    {kFieldViewAttendees, HasType<kFieldTypeAttendees>, MakeAttendeesView},
    {kFieldViewAttachments, HasType<kFieldTypeAttachments>, MakeView<IAttachments, CAttachmentsImpl>},
    {kFieldViewFormattedText, HasFormattedText, MakeView<IFormattedTextField, CFormattedTextFieldImpl>},
};

}  // namespace

Result CRecordFieldImpl::GetObject(uint32_t kind, void** view) {
  if (!view) return SE_E_NULL_POINTER;
  *view = nullptr;
  return Guarded([&] {
    for (const ViewRule& rule : kViewRules) {
      if (rule.kind == kind && rule.is_offered(description_->record())) return rule.make(*this, view);
    }
    return SE_E_CODE_15353;
  });
}

}  // namespace zrbond
