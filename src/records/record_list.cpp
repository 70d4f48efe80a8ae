/*
 * Adds records to a list and hands them out by position. AddNewRecord uses the layout fixed at
 * construction, while the other two adders take definitions with each call and get their layout
 * from LayoutFor, which remembers the last one made. All three end in AppendRecord, where the kind
 * of list decides the class of the record.
 */
#include "records/record_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "connectors/fields/field_definitions.h"
#include "records/confirmation_record.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

// Padding bytes count too; a difference in them costs no more than making the layout anew.
bool IsSameDefinition(const FieldDefinition& a, const FieldDefinition& b) {
  return std::memcmp(&a, &b, sizeof(FieldDefinition)) == 0;
}

}  // namespace

Result CRecordListImpl::AddNewRecord(IRecord** record) {
  if (!record) return SE_E_NULL_POINTER;
  if (layout_.empty()) return SE_E_INVALID_OBJECT_STATE;
  return Guarded([&] { return ValueOut(&AppendRecord(layout_), record); });
}

Result CRecordListImpl::AddRecordFromDefinitions(IPrivRecord** record, const FieldDefinition* definitions,
                                                 int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!record || !given) return SE_E_NULL_POINTER;
  return Guarded([&] { return ValueOut(&AppendRecord(LayoutFor(*given)), record); });
}

Result CRecordListImpl::AddRecordFromLegacy(IPrivRecord** record, const LegacyFieldDefinition* definitions,
                                            int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!record || !given) return SE_E_NULL_POINTER;
  return Guarded([&] { return ValueOut(&AppendRecord(LayoutFor(ToFieldDefinitions(*given))), record); });
}

// Only the last definitions are remembered: calls with A, A, B, A make three layouts. The
// reference leads to last_layout_, which the next different definitions replace, so it is to be
// used at once.
const FieldLayout& CRecordListImpl::LayoutFor(std::span<const FieldDefinition> definitions) {
  if (!std::equal(definitions.begin(), definitions.end(), last_definitions_.begin(), last_definitions_.end(),
                  IsSameDefinition)) {
    std::vector copy(definitions.begin(), definitions.end());  // first, so that a failure leaves the two in step
    last_layout_ = MakeFieldLayout(definitions);
    last_definitions_ = std::move(copy);
  }
  return last_layout_;
}

// The reference outlasts growth of the vector, which moves the pointers and not the records.
CRecordImpl& CRecordListImpl::AppendRecord(const FieldLayout& layout) {
  if (holds_ == Holds::kConfirmationRecords) return *records_.emplace_back(MakeRef<CConfirmationRecordImpl>(layout));
  return *records_.emplace_back(MakeRef<CRecordImpl>(layout));
}

Result CRecordListImpl::GetCount(int32_t* count) { return ValueOut(records_.size(), count); }

Result CRecordListImpl::GetRecord(int32_t index, IRecord** record) { return ItemOut(records_, index, record); }

Result CRecordListImpl::GetConfirmationRecord(int32_t index, IConfirmationRecord** record) {
  if (!record) return SE_E_NULL_POINTER;
  if (!InRange(index, records_)) return SE_E_INDEX_OUT_OF_RANGE;
  auto* confirmation_record = dynamic_cast<CConfirmationRecordImpl*>(records_[index].get());
  *record = RefPtr<CConfirmationRecordImpl>::Share(confirmation_record).Detach();
  return kOk;
}

}  // namespace zrbond
