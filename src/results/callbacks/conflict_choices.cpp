// The conflicting fields of a conflict, and from which connector the merged record takes each of them.
#include <algorithm>

#include "platform/return_if.h"
#include "results/callbacks/conflict_resolution_data.h"
#include "results/callbacks/merged_period.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

bool IsRecurrenceLabel(const FieldKey& label) {
  return label == FieldKey(kRepeatLabel) || label == FieldKey(kRepeatExceptionsLabel);
}

const FieldDescription* FindByName(const FieldLayout& layout, const FieldKey& name) {
  for (const SharedFieldDescription& description : layout) {
    if (description->name_key() == name) return description.get();
  }
  return nullptr;
}

const FieldDescription* FindByLabel(const FieldLayout& layout, const FieldKey& label) {
  for (const SharedFieldDescription& description : layout) {
    if (description->label_key() == label) return description.get();
  }
  return nullptr;
}

void MarkAsConflicting(CRecordFieldImpl* field) {
  if (field) IgnoreFailure(field->SetState(kFieldStateConflict), "a field takes any state");
}

}  // namespace

// ---- The translator engine names the conflicting fields ----

Result CConflictResolutionDataImpl::ChooseField(const char* label, const char* name) {
  // Out of memory is also the answer to a call that adds no choice; the translator engine expects that.
  constexpr Result kNoChoiceAdded = SE_E_OUT_OF_MEMORY;
  if (!label) return SE_E_NULL_POINTER;
  if (!a_.record || !b_.record) return kNoChoiceAdded;

  return Guarded([&] {
    const FieldKey label_key(label);
    if (IsRecurrenceLabel(label_key)) {
      CRecordFieldImpl* recurrence_of_a = a_.RepeatField();
      AddChoice(kRepeatLabel, recurrence_of_a ? recurrence_of_a->description().name() : u"", recurrence_of_a,
                b_.RepeatField());
      return kOk;
    }
    const FieldDescription* description =
        name ? FindByName(a_.layout(), FieldKey(name)) : FindByLabel(a_.layout(), label_key);
    if (ChooseIfMapped(label, description)) return kOk;
    if (description) ChooseGroupItems(label, *description);
    return kNoChoiceAdded;
  });
}

bool CConflictResolutionDataImpl::ChooseIfMapped(std::string_view label, const FieldDescription* description_of_a) {
  if (!description_of_a || description_of_a->name().empty()) return false;
  const FieldDescription* description_of_b = b_.PartnerOf(*description_of_a);
  if (!description_of_b || description_of_b->name().empty()) return false;
  AddChoice(label, description_of_a->name(), a_.FieldByName(description_of_a->name_key()),
            b_.FieldByName(description_of_b->name_key()));
  return true;
}

// Goes one level deep only: an item may bear the name of its head.
void CConflictResolutionDataImpl::ChooseGroupItems(std::string_view label, const FieldDescription& head) {
  const CRecordFieldImpl* head_field = head.name().empty() ? nullptr : a_.FieldByName(head.name_key());
  if (!head_field || !head_field->description().IsGroupHead()) return;
  for (int32_t index = 0; const CRecordFieldImpl* item = a_.record->GroupItem(head.name_key(), index); ++index) {
    ChooseIfMapped(label, FindByName(a_.layout(), item->description().name_key()));
  }
}

void CConflictResolutionDataImpl::AddChoice(std::string_view label, std::u16string_view name_of_a,
                                            CRecordFieldImpl* field_of_a, CRecordFieldImpl* field_of_b) {
  MarkAsConflicting(field_of_a);
  MarkAsConflicting(field_of_b);
  choices_.push_back({.name = std::u16string(name_of_a),
                      .label = std::string(label),
                      .source = &b_,
                      .field = field_of_b,
                      .first_field_of_b = field_of_b});
}

// ---- The host picks their sources ----

Result CConflictResolutionDataImpl::SetFieldSource(const Char* name, const Guid* connector) {
  if (kind_ == kConflictChangedAndDeleted) return SE_E_NOT_FOUND;
  if (!name || !connector) return SE_E_NULL_POINTER;
  const ConflictSide* side = SideOf(*connector);
  if (!side) return SE_E_NOT_FOUND;

  return Guarded([&] {
    const FieldKey key(name);
    CRecordFieldImpl* field = side->FieldByName(key);
    const CRecordFieldImpl* field_of_a = side == &a_ ? field : MappedField(b_, key);
    if (!field || !field_of_a) return SE_E_NOT_FOUND;

    // The recurrence can have two choices of one name: for the pattern and for the exceptions.
    const std::u16string_view choice_name = side == &a_ ? name : field_of_a->description().name().c_str();
    Result result = SE_E_NOT_FOUND;
    for (ConflictFieldChoice& choice : choices_) {
      if (choice.name != choice_name) continue;
      choice.source = side;
      choice.field = field;
      result = kOk;
    }
    return result;
  });
}

void CConflictResolutionDataImpl::TakeEveryFieldFrom(const ConflictSide& side) {
  for (ConflictFieldChoice& choice : choices_) {
    if (choice.source == &side) continue;
    const FieldKey name(choice.name);
    const bool a_has_field = !choice.name.empty();  // or the lookups would take any field that has no name
    if (&side == &a_) {
      choice.field = a_has_field ? a_.FieldByName(name) : nullptr;
    } else {
      CRecordFieldImpl* mapped = a_has_field ? MappedField(a_, name) : nullptr;
      choice.field = mapped ? mapped : choice.first_field_of_b;
    }
    choice.source = &side;
  }
}

Result CConflictResolutionDataImpl::ValidateResolution() {
  return Guarded([&] { return CheckMergedValues() ? kOk : SE_E_CODE_15332; });
}

// What cannot be checked counts as valid.
bool CConflictResolutionDataImpl::CheckMergedValues() const {
  if (!a_.record) return true;
  MergedPeriod period;
  for (const auto& field_of_a : a_.record->fields()) {
    CRecordFieldImpl* field = MergedField(*field_of_a);
    if (!field) return true;
    period.Add(*field);
  }
  return !period.EndsBeforeItStarts();
}

CRecordFieldImpl* CConflictResolutionDataImpl::MergedField(CRecordFieldImpl& field_of_a) const {
  if (field_of_a.state() != kFieldStateConflict) return &field_of_a;
  const FieldDescription& description = field_of_a.description();
  const auto choice = std::find_if(choices_.begin(), choices_.end(),
                                   [&](const ConflictFieldChoice& each) { return each.name == description.name(); });
  if (choice == choices_.end() || choice->source != &b_) return &field_of_a;
  return MappedField(a_, description.name_key());
}

// ---- The translator engine reads them back ----

Result CConflictResolutionDataImpl::GetChoiceCount(int32_t* count) { return ValueOut(choices_.size(), count); }

Result CConflictResolutionDataImpl::GetChoice(int32_t index, const char** label, IPrivRecordField** field,
                                              uint32_t* from_a) {
  if (!label || !field || !from_a) return SE_E_NULL_POINTER;
  if (!InRange(index, choices_)) return SE_E_INDEX_OUT_OF_RANGE;
  const ConflictFieldChoice& choice = choices_[index];
  *label = choice.label.c_str();
  *field = RefPtr<CRecordFieldImpl>::Share(choice.field).Detach();
  *from_a = choice.source == &a_;
  return kOk;
}

bool CConflictResolutionDataImpl::IsSourceOfAnyChoice(const ConflictSide& side) const {
  return std::any_of(choices_.begin(), choices_.end(),
                     [&](const ConflictFieldChoice& choice) { return choice.source == &side; });
}

}  // namespace zrbond
