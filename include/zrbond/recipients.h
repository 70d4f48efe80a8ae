// The recipients of a mail and the attendees of a meeting, as views of a field.
//
// Changes reach the field when the view is released, and only if the host changed or added something; a locked field
// keeps its text. Objects that a view handed out stay valid after it, but no longer reach the field.
//
// A null pointer gives SE_E_NULL_POINTER and a bad index SE_E_INDEX_OUT_OF_RANGE. A text's `length` comes in as the
// buffer's capacity in characters and goes out as the length that the text needs with its terminator;
// SE_E_BUFFER_TOO_SMALL when it does not fit.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/dates.h"

namespace zrbond {

// The system that an address belongs to.
enum AddressTypeCode : int32_t {
  kAddressType3Com = 0,
  kAddressTypeAtt = 1,
  kAddressTypeCcMail = 2,
  kAddressTypeEx = 3,
  kAddressTypeFax = 4,
  kAddressTypeLNotes = 5,
  kAddressTypeMci = 6,
  kAddressTypeMhs = 7,
  kAddressTypeMs = 8,
  kAddressTypeMsa = 9,
  kAddressTypeMsFax = 10,
  kAddressTypeMsn = 11,
  kAddressTypeNgw = 12,
  kAddressTypeProfs = 13,
  kAddressTypeSmtp = 14,
  kAddressTypeSnads = 15,
  kAddressTypeTelex = 16,
  kAddressTypeX400 = 17,
  kAddressTypeX500 = 18,
  kAddressTypeUnknown = 19,
};

// A name with any number of addresses. A field keeps only the first address.
class IRecipient {
 public:
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* length) = 0;
  [[nodiscard]] virtual Result GetAddressCount(int32_t* count) = 0;
  // `type` receives an AddressTypeCode. The buffer may not be null.
  [[nodiscard]] virtual Result GetAddress(int32_t index, Char* buffer, int32_t* length, int32_t* type) = 0;
  [[nodiscard]] virtual Result SetName(const Char* name) = 0;
  [[nodiscard]] virtual Result AddAddress(const Char* address, int32_t type) = 0;
  // Gives up one reference.
  virtual void Release() = 0;

 protected:
  // The library's own: the same in UTF-8, lengths in bytes. They stand here because AddRef comes after them.
  [[nodiscard]] virtual Result GetNameUtf8(char* buffer, int32_t* length) = 0;
  [[nodiscard]] virtual Result GetAddressUtf8(int32_t index, char* buffer, int32_t* length, int32_t* type) = 0;
  [[nodiscard]] virtual Result SetNameUtf8(const char* name) = 0;
  [[nodiscard]] virtual Result AddAddressUtf8(const char* address, int32_t type) = 0;
  ~IRecipient() = default;

 public:
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;
};

// The view kFieldViewRecipients. A recipient of which the text gives only a name has that as its address, of unknown
// type. One with neither name nor address is not written.
//
// On a field without text GetCount and AddNew do their work but give SE_E_FIELD_WITHOUT_VALUE, and nothing is ever
// written: set the empty text first.
class IRecipients {
 public:
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // Appends an empty recipient and writes the list as it stands into the field. The caller releases the recipient,
  // which it receives even when that writing fails.
  [[nodiscard]] virtual Result AddNew(int32_t* index, IRecipient** recipient) = 0;
  // The caller releases the recipient.
  [[nodiscard]] virtual Result GetItem(int32_t index, IRecipient** recipient) = 0;
  // Gives up one reference.
  virtual void Release() = 0;
  // Takes another reference, which the caller releases. Returns the new count.
  virtual uint32_t AddRef() = 0;

 protected:
  ~IRecipients() = default;
};

// The one attendee state that carries a linked recipient.
inline constexpr uint32_t kAttendeeStateLinked = 5;

// An attendee's two date-times. Any value but the first selects the second.
inline constexpr int32_t kAttendeeFirstDateTime = 1;
inline constexpr int32_t kAttendeeSecondDateTime = 2;

// One attendee. The connector gives flag, type and state their meaning; a new attendee has 0, 1 and 0.
class IAttendeeInfo {
 public:
  // The attendee's name and address, to read or to fill in. The caller releases the recipient.
  [[nodiscard]] virtual Result GetRecipient(IRecipient** recipient) = 0;
  // A field keeps the flag's low 16 bits.
  [[nodiscard]] virtual Result GetAttendeeFlag(int32_t* flag) = 0;
  [[nodiscard]] virtual Result SetAttendeeFlag(int32_t flag) = 0;
  [[nodiscard]] virtual Result GetAttendeeType(uint32_t* type) = 0;
  [[nodiscard]] virtual Result SetAttendeeType(uint32_t type) = 0;
  [[nodiscard]] virtual Result GetAttendeeState(uint32_t* state) = 0;
  [[nodiscard]] virtual Result SetAttendeeState(uint32_t state) = 0;
  // A second recipient, which the caller releases. In kAttendeeStateLinked there always is one, and a field keeps its
  // first address; in other states the result may be null, with success.
  [[nodiscard]] virtual Result GetLinkedRecipient(IRecipient** recipient) = 0;
  // The attendee's own date object, which the caller releases. SE_E_NO_ATTACHMENT_DATA when there is none.
  [[nodiscard]] virtual Result GetDateTime(int32_t which, IDateTime** date) = 0;
  // Keeps a copy.
  [[nodiscard]] virtual Result SetDateTime(int32_t which, IDateTime* date) = 0;
  // Gives up one reference.
  virtual void Release() = 0;

 protected:
  ~IAttendeeInfo() = default;
};

// The view kFieldViewAttendees. IRecordField::GetObject gives SE_E_NULL_POINTER for a field without text (set the empty
// text first), or with one that is no attendee list.
class IAttendees {
 public:
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // Appends an attendee, which the caller releases.
  [[nodiscard]] virtual Result AddNew(int32_t* index, IAttendeeInfo** attendee) = 0;
  // The caller releases the attendee.
  [[nodiscard]] virtual Result GetItem(int32_t index, IAttendeeInfo** attendee) = 0;
  // Gives up one reference.
  virtual void Release() = 0;

 protected:
  ~IAttendees() = default;
};

}  // namespace zrbond
