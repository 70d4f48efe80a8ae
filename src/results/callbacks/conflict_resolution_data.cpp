#include "results/callbacks/conflict_resolution_data.h"

#include <algorithm>

#include "results/callbacks/peer_field_list.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

// Every kind allows three resolutions. kResolutionNewest can join them as the last.
constexpr int32_t kUsualResolutionCount = 3;

std::array<uint32_t, kMaxConflictResolutions> UsualResolutions(uint32_t kind) {
  switch (kind) {
    case kConflictBothChanged:
    case kConflictBothAdded:
      return {kResolutionIgnore, kResolutionKeepBoth, kResolutionByField};
    case kConflictChangedAndDeleted:
      return {kResolutionIgnore, kResolutionKeepBoth, kResolutionByRecord};
    default:
      return {};
  }
}

// A record that does not exist goes out as null, which is no failure.
template <typename Interface>
[[nodiscard]] Result RecordOut(const RefPtr<CRecordImpl>& record, Interface** out) {
  if (!out) return SE_E_NULL_POINTER;
  *out = record.NewReference();
  return kOk;
}

std::u16string_view ModificationTimeOf(const ConflictSide& side) {
  const CRecordFieldImpl* field = side.FieldByName(FieldKey(kModificationTimeName));
  return field && field->text() ? std::u16string_view(*field->text()) : u"";
}

}  // namespace

// ---- The two connectors ----

Result CConflictResolutionDataImpl::SetConnectorGuids(const Guid* connector_a, const Guid* connector_b) {
  if (!connector_a || !connector_b) return SE_E_NULL_POINTER;
  a_.connector = *connector_a;
  b_.connector = *connector_b;
  return kOk;
}

Result CConflictResolutionDataImpl::SetSideData(uint32_t is_a, const void* field_list, uint32_t size) {
  if (!field_list && size > 0) return SE_E_NULL_POINTER;
  return Guarded([&] {
    (is_a ? a_ : b_).SetFieldList(ReadPeerFieldList(field_list, size));
    return kOk;
  });
}

Result CConflictResolutionDataImpl::SetFieldDescriptors(const Guid* connector, const LegacyFieldDefinition* definitions,
                                                        int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!connector || !given) return SE_E_NULL_POINTER;
  return Guarded([&] {
    (*connector == a_.connector ? a_ : b_).SetDefinitions(*given);
    return kOk;
  });
}

const ConflictSide* CConflictResolutionDataImpl::SideOf(const Guid& connector) const {
  if (connector == a_.connector) return &a_;
  return connector == b_.connector ? &b_ : nullptr;
}

Result CConflictResolutionDataImpl::SetUserChoice(uint32_t section) {
  user_choice_ = section;
  return kOk;
}

Result CConflictResolutionDataImpl::GetUserChoice(uint32_t* section) { return ValueOut(user_choice_, section); }

// ---- One conflict and its records ----

Result CConflictResolutionDataImpl::Reset() {
  choices_.clear();
  base_record_ = nullptr;
  a_.record = nullptr;
  b_.record = nullptr;
  resolution_value_ = 0;
  allowed_codes_ = {};
  return kOk;
}

Result CConflictResolutionDataImpl::Prepare(int32_t kind) {
  return Guarded([&] {
    RETURN_IF_FAILED(Reset());
    kind_ = static_cast<uint32_t>(kind);
    a_.record = MakeRef<CRecordImpl>(a_.layout());
    b_.record = MakeRef<CRecordImpl>(b_.layout());
    allowed_codes_ = UsualResolutions(kind_);
    allowed_count_ = kUsualResolutionCount;
    if (HasBaseRecord()) base_record_ = MakeRef<CRecordImpl>(a_.layout());
    resolution_code_ = kResolutionIgnore;
    return kOk;
  });
}

bool CConflictResolutionDataImpl::HasBaseRecord() const {
  return kind_ == kConflictBothChanged || kind_ == kConflictChangedAndDeleted;
}

Result CConflictResolutionDataImpl::GetConflictKind(uint32_t* kind) { return ValueOut(kind_, kind); }

Result CConflictResolutionDataImpl::GetRecord(const Guid* connector, IRecord** record) {
  if (!connector || !record) return SE_E_NULL_POINTER;
  *record = nullptr;
  const ConflictSide* side = SideOf(*connector);
  return side ? RecordOut(side->record, record) : SE_E_NULL_POINTER;
}

Result CConflictResolutionDataImpl::GetBaseRecord(IRecord** record) {
  return HasBaseRecord() ? RecordOut(base_record_, record) : SE_E_NULL_POINTER;
}

Result CConflictResolutionDataImpl::GetBaseRecordRaw(IPrivRecord** record) { return RecordOut(base_record_, record); }

Result CConflictResolutionDataImpl::GetSecondRecord(IPrivRecord** record) { return RecordOut(a_.record, record); }

Result CConflictResolutionDataImpl::GetFirstRecord(IPrivRecord** record) { return RecordOut(b_.record, record); }

Result CConflictResolutionDataImpl::GetField(const Guid* connector, const Char* name, IRecordField** field) {
  if (!connector || !name) return SE_E_NULL_POINTER;
  const ConflictSide& side = *connector == b_.connector ? b_ : a_;
  return Guarded([&] { return FoundFieldOut(MappedField(side, FieldKey(name)), field); });
}

CRecordFieldImpl* CConflictResolutionDataImpl::MappedField(const ConflictSide& side, const FieldKey& name) const {
  const ConflictSide& other = &side == &a_ ? b_ : a_;
  const CRecordFieldImpl* recurrence = side.RepeatField();
  if (recurrence && recurrence->description().name_key() == name) return other.RepeatField();

  for (const SharedFieldDescription& description : side.layout()) {
    const FieldDescription* partner = description->name_key() == name ? other.PartnerOf(*description) : nullptr;
    if (!partner) continue;
    CRecordFieldImpl* field = other.FieldByName(partner->name_key());
    if (!field && &other == &a_ && base_record_) field = base_record_->FieldByName(partner->name_key());
    if (field) return field;
  }
  return nullptr;
}

// ---- The resolution ----

// By their texts, not by the times that these stand for.
bool CConflictResolutionDataImpl::RecordTimesDiffer() const {
  if (kind_ != kConflictBothChanged && kind_ != kConflictBothAdded) return false;
  const std::u16string_view time_of_a = ModificationTimeOf(a_);
  const std::u16string_view time_of_b = ModificationTimeOf(b_);
  return !time_of_a.empty() && !time_of_b.empty() && time_of_a != time_of_b;
}

Result CConflictResolutionDataImpl::GetAllowedResolutions(uint32_t* codes, int32_t* count) {
  if (!codes || !count) return SE_E_NULL_POINTER;
  return Guarded([&] {
    if (RecordTimesDiffer()) {  // not known at Prepare, when the records are still empty
      allowed_codes_.back() = kResolutionNewest;
      allowed_count_ = kMaxConflictResolutions;
    }
    const bool fits = *count >= allowed_count_;
    *count = allowed_count_;
    if (!fits) return SE_E_BUFFER_TOO_SMALL;
    std::copy_n(allowed_codes_.begin(), allowed_count_, codes);
    return kOk;
  });
}

Result CConflictResolutionDataImpl::SetResolution(uint32_t code, const Guid* connector, uint32_t value) {
  return Guarded([&] {
    const bool is_listed = std::find(allowed_codes_.begin(), allowed_codes_.end(), code) != allowed_codes_.end();
    if (!is_listed && !(code == kResolutionNewest && RecordTimesDiffer())) return SE_E_INDEX_OUT_OF_RANGE;
    if (code == kResolutionByField && connector) {
      const ConflictSide* side = SideOf(*connector);
      if (!side) return SE_E_NOT_FOUND;
      TakeEveryFieldFrom(*side);
    }
    resolution_code_ = code;
    resolution_value_ = value;
    return kOk;
  });
}

Result CConflictResolutionDataImpl::GetResolution(uint32_t* code, uint32_t* value) {
  RETURN_IF_FAILED(ValueOut(resolution_code_, code));
  if (value) *value = resolution_value_;
  return kOk;
}

}  // namespace zrbond
