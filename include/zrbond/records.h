// Records (an appointment, a contact, a mail), their fields, and lists of records.
//
// A null pointer gives SE_E_NULL_POINTER and a bad index SE_E_INDEX_OUT_OF_RANGE. A record, field or view stays usable
// until its holder releases it, even when the list, record or session that it came from is gone. One thread at a time
// may use a record and its fields.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/connector_fields.h"

namespace zrbond {

// What a run did to a record; see IRecord::GetTag.
enum RecordTag : uint32_t {
  kRecordTagNone = 0,
  kRecordTagAdded = 1,
  kRecordTagChanged = 2,
  kRecordTagDeleted = 3,
};

// How a field compares with its counterpart in another version of the record; see IRecordField::GetState.
enum FieldState : uint32_t {
  kFieldStateNone = 0,
  kFieldStateChanged = 1,
  kFieldStateConflict = 2,
  kFieldStateUnchanged = 3,
};

// The views of a field's value; see IRecordField::GetObject.
enum FieldViewKind : uint32_t {
  kFieldViewRecurrence = 0,     // IRepeatField, of a kFieldTypeRecurrence field
  kFieldViewRecipients = 1,     // IRecipients, of a kFieldTypeRecipients field
  kFieldViewAttendees = 2,      // IAttendees, of a kFieldTypeAttendees field
  kFieldViewAttachments = 3,    // IAttachments, of a kFieldTypeAttachments field
  kFieldViewFormattedText = 4,  // IFormattedTextField, of a field with kFieldFlagFormattedText
};

// A field with its value. Release gives up one reference.
class IRecordField : public IConnectorField {
 public:
  // `size` comes in as the buffer's capacity in characters and goes out as the length that the text needs with its
  // terminator. SE_E_BUFFER_TOO_SMALL when it does not fit, so a null buffer with size 0 asks for the size.
  // SE_E_FIELD_WITHOUT_VALUE when the field has no text, which is not the same as an empty one.
  [[nodiscard]] virtual Result GetText(Char* buffer, int32_t* size) = 0;
  // A FieldState.
  [[nodiscard]] virtual Result GetState(uint32_t* state) = 0;
  // SE_E_FIELD_READ_ONLY when the field is locked.
  [[nodiscard]] virtual Result SetText(const Char* text) = 0;
  // A new view of the value, of the interface that the FieldViewKind names. The caller releases it.
  // SE_E_WRONG_FIELD_TYPE when this field has no such view.
  [[nodiscard]] virtual Result GetObject(uint32_t kind, void** view) = 0;

 protected:
  // The library's own, which a host does not call.
  [[nodiscard]] virtual Result GetLabel(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result SetState(uint32_t state) = 0;
  virtual void SetLocked(uint32_t locked) = 0;
  ~IRecordField() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

class IPrivRecordField;  // the library's own view of a field, which hosts do not see

// The operations of every record that a host receives, IRecord and IConfirmationRecord alike. A function that only
// reads a record takes one of these.
class IRecordBase {
 public:
  [[nodiscard]] virtual Result GetFieldCount(int32_t* count) = 0;
  // The caller releases the field.
  [[nodiscard]] virtual Result GetField(int32_t index, IRecordField** field) = 0;
  // A number that travels with the record. Results and confirmations put a RecordTag there.
  [[nodiscard]] virtual Result GetTag(uint32_t* tag) = 0;
  [[nodiscard]] virtual Result SetTag(uint32_t tag) = 0;

  // The text of the field named "_UniqueID", "_RecordID" or "_FolderID", in UTF-8. `length` comes in as the buffer's
  // capacity in bytes, at least 1, and goes out as the text's length without a terminator; the rest of the buffer is
  // zeroed, so a text that fills it has no terminator. SE_E_BUFFER_TOO_SMALL when it does not fit,
  // SE_E_FIELD_WITHOUT_VALUE when the field has no text. A record without the field succeeds and leaves buffer and
  // length alone.
  [[nodiscard]] virtual Result GetUniqueID(char* buffer, int32_t* length) = 0;
  [[nodiscard]] virtual Result GetRecordID(char* buffer, int32_t* length) = 0;
  [[nodiscard]] virtual Result GetFolderID(char* buffer, int32_t* length) = 0;

  // Write `length` bytes of UTF-8, at least 1, into that field even if it is locked, and leave it locked.
  // SE_E_NOT_FOUND without the field. SetRecordID knows its field by the map code, not by the name.
  [[nodiscard]] virtual Result SetUniqueID(const char* bytes, int32_t length) = 0;
  [[nodiscard]] virtual Result SetRecordID(const char* bytes, int32_t length) = 0;
  [[nodiscard]] virtual Result SetFolderID(const char* bytes, int32_t length) = 0;

  // Gives up one reference.
  virtual void Release() = 0;

 protected:
  ~IRecordBase() = default;
};

// One item of a section: its fields, in the order of the section's field list.
class IRecord : public IRecordBase {
 protected:
  // The library's own, which a host does not call. They stand here because AddRef comes after them.
  [[nodiscard]] virtual Result GetFieldAt(int32_t index, IPrivRecordField** field) = 0;
  [[nodiscard]] virtual Result FindNamedField(const Char* name, IPrivRecordField** field) = 0;
  [[nodiscard]] virtual Result FindFieldByName(const Char* name, int32_t index, IPrivRecordField** field) = 0;
  [[nodiscard]] virtual Result SetFieldValueByLabelAndItemNo(const char* label, int32_t item_no, const Char* text,
                                                             uint32_t state, uint32_t attribs_ex) = 0;
  [[nodiscard]] virtual Result SetNamedFieldValue(const char* name, const Char* text, uint32_t state) = 0;
  virtual void SetPrivateTag(uint32_t tag) = 0;
  [[nodiscard]] virtual Result GetPrivateTag(uint32_t* tag) = 0;
  [[nodiscard]] virtual Result GetRepeatField(IPrivRecordField** field) = 0;
  [[nodiscard]] virtual Result FindRepeatField(IPrivRecordField** field) = 0;
  virtual void SetFieldsLocked(uint32_t locked) = 0;
  virtual void SetFlaggedFieldsLocked(uint32_t locked) = 0;
  ~IRecord() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// Records in the order of their adding.
class IRecordList {
 public:
  // Appends a record whose fields have no values. It belongs to the list: do NOT release it. SE_E_INVALID_OBJECT_STATE
  // when the list has no field definitions to make one from.
  [[nodiscard]] virtual Result AddNewRecord(IRecord** record) = 0;
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // The caller releases the record.
  [[nodiscard]] virtual Result GetRecord(int32_t index, IRecord** record) = 0;
  // Destroys the list.
  virtual void Release() = 0;

 protected:
  ~IRecordList() = default;
};

}  // namespace zrbond
