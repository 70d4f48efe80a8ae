// The operations on records, fields and record lists that are for the translator engine and the library, not for hosts.
//
// Every lookup adds a reference for the caller. Names and labels are compared without regard to case. A null pointer
// gives SE_E_NULL_POINTER, and a negative count is taken as 0. Like the public interfaces that they extend, they use
// the compiler's own convention for member functions (thiscall on 32-bit Windows).
#pragma once

#include <cstdint>

#include "peers/field_definition.h"
#include "zrbond/records.h"

namespace zrbond {

// Labels and names with a fixed meaning.
inline constexpr char kRepeatLabel[] = "_repBasic";
inline constexpr char kRepeatExceptionsLabel[] = "_repExcl";
inline constexpr char kModificationTimeName[] = "_recTLM";

// For SetFieldValueByLabelAndItemNo: leave the field's AttribsEx as it is.
inline constexpr uint32_t kKeepAttribsEx = 0xFFFFFFFF;

// For SetLocked. No other value locks.
inline constexpr uint32_t kFieldLocked = 1;
inline constexpr uint32_t kFieldUnlocked = 0;

// The kinds of transfer object for SetAttachmentRef. Any kind but 0 counts as the second.
inline constexpr uint32_t kConnectorTransfer = 0;  // an IVqAttachXfer, which the field only borrows
inline constexpr uint32_t kHistoryTransfer = 1;    // an IHistoryTransfer, whose reference the field takes over

class IPrivRecordField : public IRecordField {
 public:
  // The definition's short name, by the protocol of GetName.
  using IRecordField::GetLabel;
  using IRecordField::SetLocked;
  using IRecordField::SetState;
  // The binary value, which is independent of the text and of the lock. `size` comes in as the buffer's capacity and
  // goes out as the value's length, 0 when there is none; SE_E_BUFFER_TOO_SMALL when that is more.
  [[nodiscard]] virtual Result SetBinary(const void* bytes, uint32_t size) = 0;
  [[nodiscard]] virtual Result GetBinary(void* buffer, int32_t* size) = 0;
  // The object through which the content of attachments and formatted text is read. The getter adds no reference, and
  // its `kind` may be null.
  [[nodiscard]] virtual Result SetAttachmentRef(void* transfer, uint32_t kind) = 0;
  [[nodiscard]] virtual Result GetAttachmentRef(void** transfer, uint32_t* kind) = 0;
  // For the formatted-text view; 1 until it is set.
  [[nodiscard]] virtual Result SetTextKind(uint32_t kind) = 0;
  [[nodiscard]] virtual Result GetTextKind(uint32_t* kind) = 0;
  virtual int32_t GetItemNo() = 0;
  // Goes to the comparison library with this field's value.
  virtual void SetAttribsEx(uint32_t attribs_ex) = 0;

 protected:
  ~IPrivRecordField() = default;
};

class IPrivRecord : public IRecord {
 public:
  using IRecord::GetFieldAt;
  // The first field of that name; else null and SE_E_NOT_FOUND.
  using IRecord::FindNamedField;
  // A later item of the group whose head has that name: index 0 is the field right after the head. Null and
  // SE_E_NOT_FOUND when there is no such head, or the field at that place has another label.
  using IRecord::FindFieldByName;
  // Set a field's text and state, by a UTF-8 label or name. The result is that of the lookup or of SetText; the state
  // and `attribs_ex` are set even when the text is refused.
  using IRecord::SetFieldValueByLabelAndItemNo;
  using IRecord::SetNamedFieldValue;
  // A second tag, which hosts do not see.
  using IRecord::GetPrivateTag;
  using IRecord::SetPrivateTag;
  // The recurrence field. GetRepeatField appends it on first use; until then FindRepeatField gives SE_E_NOT_FOUND.
  using IRecord::FindRepeatField;
  using IRecord::GetRepeatField;
  // SetLocked on every field, or on those with kFieldFlagLocked.
  using IRecord::SetFieldsLocked;
  using IRecord::SetFlaggedFieldsLocked;
  // Appends a field without a value.
  [[nodiscard]] virtual Result AddLegacyField(const LegacyFieldDefinition* definition) = 0;

 protected:
  ~IPrivRecord() = default;
};

class IPrivRecordList : public IRecordList {
 public:
  // Append a record with one field for each definition. It belongs to the list: the caller gets no reference.
  [[nodiscard]] virtual Result AddRecordFromDefinitions(IPrivRecord** record, const FieldDefinition* definitions,
                                                        int32_t count) = 0;
  [[nodiscard]] virtual Result AddRecordFromLegacy(IPrivRecord** record, const LegacyFieldDefinition* definitions,
                                                   int32_t count) = 0;

 protected:
  ~IPrivRecordList() = default;
};

}  // namespace zrbond
