// Which views a field offers, and how each is made.
#include <cstdint>

#include "connectors/fields/connector_field.h"
#include "records/record_field.h"
#include "records/recurrence/repeat_field.h"
#include "runtime/guard.h"

namespace zrbond {
namespace {

template <FieldTypeCode kType>
bool HasType(const FieldRecord& field) {
  return TypeCodeOf(field) == kType;
}

bool HasFormattedText(const FieldRecord& field) { return (field.Attribs & kFieldFlagFormattedText) != 0; }

// The caller casts the pointer back to `Interface`, so it must go out as one.
template <typename Interface, typename View>
Result MakeView(CRecordFieldImpl& field, void** view) {
  *view = static_cast<Interface*>(MakeRef<View>(field).Detach());
  return kOk;
}

Result NotImplemented(CRecordFieldImpl&, void**) { return E_NOTIMPL; }

struct ViewRule {
  FieldViewKind kind;
  bool (*is_offered)(const FieldRecord& field);
  Result (*make)(CRecordFieldImpl& field, void** view);
};

constexpr ViewRule kViewRules[] = {
    {kFieldViewRecurrence, HasType<kFieldTypeRecurrence>, MakeView<IRepeatField, CRepeatFieldImpl>},
    {kFieldViewRecipients, HasType<kFieldTypeRecipients>, NotImplemented},
    {kFieldViewAttendees, HasType<kFieldTypeAttendees>, NotImplemented},
    {kFieldViewAttachments, HasType<kFieldTypeAttachments>, NotImplemented},
    {kFieldViewFormattedText, HasFormattedText, NotImplemented},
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
