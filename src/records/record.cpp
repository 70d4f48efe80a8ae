#include "records/record.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "connectors/fields/field_definitions.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

// Most records of a calendar get two more fields than their layout has: the recurrence and the modification time.
constexpr size_t kFieldsAddedLater = 2;
constexpr int32_t kSecondItem = 2;

const SharedFieldDescription& RepeatDescription() {
  constexpr uint32_t kRepeatAttribs = 0x20;
  static const SharedFieldDescription description = [] {
    FieldDefinition definition{.MapCode = -1, .Attribs = kRepeatAttribs};  // without a type letter, the label decides
    SetFixedText(definition.Label, kRepeatLabel);
    SetFixedText(definition.Name, "Repeat");
    SetFixedText(definition.Prefix, kRepeatLabel);
    return std::make_shared<const FieldDescription>(definition);
  }();
  return description;
}

[[nodiscard]] Result SetValue(CRecordFieldImpl* field, const Char* text, uint32_t state, uint32_t attribs_ex) {
  if (!field) return SE_E_NOT_FOUND;
  RETURN_IF_FAILED(field->SetState(state));
  if (attribs_ex != kKeepAttribsEx) field->SetAttribsEx(attribs_ex);
  return field->SetText(text);
}

}  // namespace

// ---- Making fields ----

// All or nothing: a record that lacks one of its fields would shift the indexes of those after it.
void CRecordImpl::AppendFields(const FieldLayout& layout) {
  std::vector<RefPtr<CRecordFieldImpl>> made;
  made.reserve(layout.size() + (fields_.empty() ? kFieldsAddedLater : 0));
  for (const SharedFieldDescription& description : layout) made.push_back(MakeRef<CRecordFieldImpl>(description));
  if (fields_.empty()) {
    fields_ = std::move(made);
  } else {
    fields_.insert(fields_.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  }
}

Result CRecordImpl::AddFields(const FieldDefinition* definitions, int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!given) return SE_E_NULL_POINTER;
  return Guarded([&] {
    AppendFields(MakeFieldLayout(*given));
    return kOk;
  });
}

Result CRecordImpl::AddLegacyFields(const LegacyFieldDefinition* definitions, int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!given) return SE_E_NULL_POINTER;
  return Guarded([&] {
    AppendFields(MakeFieldLayout(ToFieldDefinitions(*given)));
    return kOk;
  });
}

CRecordFieldImpl& CRecordImpl::MakeRepeatField() {
  if (!repeat_field_) repeat_field_ = fields_.emplace_back(MakeRef<CRecordFieldImpl>(RepeatDescription())).get();
  return *repeat_field_;
}

Result CRecordImpl::GetRepeatField(IPrivRecordField** field) {
  if (!field) return SE_E_NULL_POINTER;
  return Guarded([&] { return FoundFieldOut(&MakeRepeatField(), field); });
}

// ---- Finding fields ----

int32_t CRecordImpl::CountFurtherItems(const FieldKey& label) const {
  int32_t count = 0;
  while (FieldByLabel(label, kSecondItem + count)) ++count;
  return count;
}

Result CRecordImpl::GetFieldCount(int32_t* count) { return ValueOut(fields_.size(), count); }

Result CRecordImpl::GetField(int32_t index, IRecordField** field) { return ItemOut(fields_, index, field); }

Result CRecordImpl::GetFieldAt(int32_t index, IPrivRecordField** field) { return ItemOut(fields_, index, field); }

Result CRecordImpl::FindNamedField(const Char* name, IPrivRecordField** field) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] { return FoundFieldOut(FieldByName(FieldKey(name)), field); });
}

Result CRecordImpl::FindFieldByName(const Char* name, int32_t index, IPrivRecordField** field) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] { return FoundFieldOut(GroupItem(FieldKey(name), index), field); });
}

Result CRecordImpl::FindFieldByLabelAndItemNo(const Char* label, int32_t item_no, IPrivRecordField** field) {
  if (!label) return SE_E_NULL_POINTER;
  return Guarded([&] { return FoundFieldOut(FieldByLabel(FieldKey(label), item_no), field); });
}

Result CRecordImpl::FindRepeatField(IPrivRecordField** field) { return FoundFieldOut(repeat_field_, field); }

Result CRecordImpl::CountFieldItems(const char* label, int32_t* count) {
  if (!label) return SE_E_NULL_POINTER;
  return Guarded([&] { return ValueOut(CountFurtherItems(FieldKey(label)), count); });
}

// ---- Values, locks and tags ----

Result CRecordImpl::SetFieldValueByLabelAndItemNo(const char* label, int32_t item_no, const Char* text, uint32_t state,
                                                  uint32_t attribs_ex) {
  if (!label) return SE_E_NULL_POINTER;
  return Guarded([&] { return SetValue(FieldByLabel(FieldKey(label), item_no), text, state, attribs_ex); });
}

Result CRecordImpl::SetNamedFieldValue(const char* name, const Char* text, uint32_t state) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] { return SetValue(FieldByName(FieldKey(name)), text, state, kKeepAttribsEx); });
}

void CRecordImpl::SetFieldsLocked(uint32_t locked) {
  for (const auto& field : fields_) field->SetLocked(locked);
}

void CRecordImpl::SetFlaggedFieldsLocked(uint32_t locked) {
  for (const auto& field : fields_) {
    if (field->description().record().Attribs & kFieldFlagLocked) field->SetLocked(locked);
  }
}

Result CRecordImpl::GetTag(uint32_t* tag) { return ValueOut(tag_, tag); }

Result CRecordImpl::SetTag(uint32_t tag) {
  tag_ = tag;
  return kOk;
}

Result CRecordImpl::GetPrivateTag(uint32_t* tag) { return ValueOut(private_tag_, tag); }

}  // namespace zrbond
