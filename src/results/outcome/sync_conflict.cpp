/*
 * Rebuilds the two records of a stored conflict and answers questions about them.
 * ApplyStoredConflict writes the stored tags, recurrences and values into two records that already
 * have their fields, and marks where they differ. CSyncConflictImpl then holds such a pair with a
 * copy of the stored conflict and of the two system identifiers. Callers name a side by its
 * connector's identifier, and one that fits neither system gets SE_E_CONNECTOR_MISMATCH. First
 * names and values belong to the main record, second ones to the other.
 */
#include "results/outcome/sync_conflict.h"

#include <algorithm>
#include <optional>

#include "platform/return_if.h"
#include "platform/text.h"
#include "results/outcome/conflict_field.h"
#include "results/outcome/sync_result.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "runtime/text/base64.h"
#include "zrbond/connector_fields.h"

namespace zrbond {
namespace {

constexpr std::u16string_view kRepeatName = u"_repBasic";
constexpr std::u16string_view kRepeatExceptionsName = u"_repExcl";

// The map code of a record's time of last modification, which both systems' records have under the same name.
constexpr uint32_t kModificationTimeMapCode = 17007;

// A conflict of this kind is one of two added records.
constexpr uint32_t kConflictOfAdditions = 2;

// The size of the pattern of a recurrence, which a decoded value longer than that is cut to.
constexpr size_t kRepeatPatternSize = 144;

struct DeltaLetter {
  char16_t letter;
  uint32_t tag;
};
constexpr DeltaLetter kDeltaLetters[] = {
    {u'D', kRecordTagDeleted},
    {u'C', kRecordTagChanged},
    {u'A', kRecordTagAdded},
};

// Only the first letter counts, in either case: "changed" starts with c, which becomes C and gives
// kRecordTagChanged. An empty text or another letter gives kRecordTagNone.
uint32_t TagOfDelta(std::u16string_view value) {
  if (value.empty()) return kRecordTagNone;
  const char16_t first = value.front() >= u'a' && value.front() <= u'z' ? value.front() - u'a' + u'A' : value.front();
  for (const DeltaLetter& entry : kDeltaLetters) {
    if (entry.letter == first) return entry.tag;
  }
  return kRecordTagNone;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return platform::EqualsIgnoreCase(platform::Utf16ToUtf8(a), platform::Utf16ToUtf8(b));
}

// Builds the same layout as CHistoryFile::SetRecurrence: each part after its 32-bit size.
Bytes RecurrenceOf(std::u16string_view pattern, std::u16string_view exceptions) {
  Bytes basic = DecodeBase64(platform::Utf16ToUtf8(pattern));
  // Also fills a shorter pattern with zero bytes, so the first size written is 144 whatever was
  // decoded.
  basic.resize(kRepeatPatternSize);
  const Bytes excluded = DecodeBase64(platform::Utf16ToUtf8(exceptions));
  ByteWriter binary;
  binary.Write(static_cast<uint32_t>(basic.size()));
  binary.WriteBytes(basic);
  binary.Write(static_cast<uint32_t>(excluded.size()));
  binary.WriteBytes(excluded);
  return binary.Take();
}

// A record without a repeat field has nothing to take.
[[nodiscard]] Result SetRecurrence(CRecordImpl& record, std::u16string_view pattern, std::u16string_view exceptions) {
  IPrivRecordField* raw = nullptr;
  if (Failed(record.FindRepeatField(&raw))) return kOk;
  const auto field = RefPtr<IPrivRecordField>::Adopt(raw);
  const Bytes binary = RecurrenceOf(pattern, exceptions);
  return field->SetBinary(binary.data(), static_cast<uint32_t>(binary.size()));
}

[[nodiscard]] Result SetConflictingValues(const ConflictFieldRecord& stored, CRecordImpl& main_record,
                                          CRecordImpl& other_record) {
  CRecordFieldImpl* main_field = main_record.FieldByName(FieldKey(FixedText(stored.first_name)));
  CRecordFieldImpl* other_field = other_record.FieldByName(FieldKey(FixedText(stored.second_name)));
  // Both fields are needed, even to store one value: without a partner there is nothing to
  // compare, and neither record is changed.
  if (!main_field || !other_field) return kOk;
  RETURN_IF_FAILED(main_field->StoreText(std::u16string(FixedText(stored.first_value))));
  RETURN_IF_FAILED(other_field->StoreText(std::u16string(FixedText(stored.second_value))));
  // Compared only after both texts are stored, so that the fields judge their values and not the
  // stored texts. Both sides get the same state, and values that match are not shown as a
  // conflict.
  const uint32_t state = main_field->FieldValuesMatch(*other_field) ? kFieldStateUnchanged : kFieldStateConflict;
  RETURN_IF_FAILED(main_field->SetState(state));
  return other_field->SetState(state);
}

bool Matches(const Guid* connector, const Guid& system) { return *connector == system; }

}  // namespace

// Stops at the first failure; what earlier fields have written stays in the records.
Result ApplyStoredConflict(const StoredConflict& conflict, CRecordImpl& main_record, CRecordImpl& other_record) {
  std::optional<size_t> pattern;
  std::optional<size_t> exceptions;
  for (size_t index = 0; index < conflict.fields.size(); ++index) {
    const ConflictFieldRecord& stored = conflict.fields[index];
    const std::u16string_view name = FixedText(stored.first_name);
    if (SameName(name, kDeltaFieldName)) {
      // For two added records the stored letters are not looked at, and both get the tag for
      // added.
      const bool both_added = conflict.first_code == kConflictOfAdditions;
      RETURN_IF_FAILED(main_record.SetTag(both_added ? kRecordTagAdded : TagOfDelta(FixedText(stored.first_value))));
      RETURN_IF_FAILED(other_record.SetTag(both_added ? kRecordTagAdded : TagOfDelta(FixedText(stored.second_value))));
    } else if (SameName(name, kRepeatName) || SameName(name, kRepeatExceptionsName)) {
      (SameName(name, kRepeatName) ? pattern : exceptions) = index;
      // The pattern and the exceptions are separate entries in either order, and a recurrence can
      // only be set from both. With entries at 2 and 5, nothing happens at 2 and both records are
      // set at 5. If one of them is absent, the recurrences stay as they were.
      if (pattern && exceptions) {
        const ConflictFieldRecord& basic = conflict.fields[*pattern];
        const ConflictFieldRecord& excluded = conflict.fields[*exceptions];
        RETURN_IF_FAILED(SetRecurrence(main_record, FixedText(basic.first_value), FixedText(excluded.first_value)));
        RETURN_IF_FAILED(SetRecurrence(other_record, FixedText(basic.second_value), FixedText(excluded.second_value)));
      }
    } else {
      RETURN_IF_FAILED(SetConflictingValues(stored, main_record, other_record));
    }
  }
  return kOk;
}

CSyncConflictImpl::CSyncConflictImpl(const StoredConflict& conflict, const SystemsInfoRecord& systems,
                                     RefPtr<CRecordImpl> main_record, RefPtr<CRecordImpl> other_record)
    : conflict_(conflict),
      systems_(systems),
      main_record_(std::move(main_record)),
      other_record_(std::move(other_record)) {}

Result CSyncConflictImpl::GetFirstCode(uint32_t* code) { return ValueOut(conflict_.first_code, code); }

Result CSyncConflictImpl::GetSecondCode(uint32_t* code) { return ValueOut(conflict_.second_code, code); }

Result CSyncConflictImpl::GetFieldCount(int32_t* count) { return ValueOut(conflict_.fields.size(), count); }

Result CSyncConflictImpl::GetConflictField(int32_t index, IConflictField** field) {
  if (!field) return SE_E_NULL_POINTER;
  if (!InRange(index, conflict_.fields)) return SE_E_INDEX_OUT_OF_RANGE;
  // Creating the object allocates, and Guarded keeps an exception from crossing the interface.
  return Guarded([&] {
    *field = new CConflictFieldImpl(conflict_.fields[index]);
    return kOk;
  });
}

Result CSyncConflictImpl::GetRecord(const Guid* connector, IRecord** record) {
  if (!connector || !record) return SE_E_NULL_POINTER;
  if (Matches(connector, systems_.MainGuid())) {
    *record = main_record_.NewReference();
  } else if (Matches(connector, systems_.OtherGuid())) {
    *record = other_record_.NewReference();
  } else {
    return SE_E_CONNECTOR_MISMATCH;
  }
  return kOk;
}

// The name is looked up in the record of the given connector, but the field handed out is its
// counterpart in the other record. To read a connector's own field, go through GetRecord.
Result CSyncConflictImpl::GetFieldValue(const Guid* connector, const Char* name, IRecordField** field) {
  if (!connector || !name || !field) return SE_E_NULL_POINTER;
  return Guarded([&] {
    CRecordImpl* self = nullptr;
    CRecordImpl* partner = nullptr;
    if (Matches(connector, systems_.MainGuid())) {
      self = main_record_.get();
      partner = other_record_.get();
    } else if (Matches(connector, systems_.OtherGuid())) {
      self = other_record_.get();
      partner = main_record_.get();
    } else {
      return SE_E_CONNECTOR_MISMATCH;
    }
    CRecordFieldImpl* found = self->FieldByName(FieldKey(std::u16string_view(name)));
    // An unknown name is not an error of its own here: FoundFieldOut gets null and decides the
    // answer, as it does for a field without a counterpart.
    if (!found) return FoundFieldOut(nullptr, field);

    uint32_t type = 0;
    uint32_t map_code = 0;
    RETURN_IF_FAILED(found->GetType(&type));
    RETURN_IF_FAILED(found->GetMapCode(&map_code));
    // Recurrences and modification times are paired before the mapped index is tried: the first by
    // being the record's repeat field, the second by having the same name on both sides.
    if (type == kFieldTypeRecurrence) return FoundFieldOut(partner->repeat_field(), field);
    if (map_code == kModificationTimeMapCode)
      return FoundFieldOut(partner->FieldByName(found->description().name_key()), field);
    const int32_t mapped = found->GetMappedIndex();
    // The mapped index is a position in the partner's field list: 3 picks its fourth field. A
    // negative index, or one past the end, means that there is no counterpart.
    if (!InRange(mapped, partner->fields())) return FoundFieldOut(nullptr, field);
    return FoundFieldOut(partner->fields()[mapped].get(), field);
  });
}

}  // namespace zrbond
