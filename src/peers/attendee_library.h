// The attendee library, which alone knows how a field's text holds the attendees of a meeting. Failures are negative.
#pragma once

#include <cstdint>

#include "platform/abi.h"
#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kAttendeeLibrary[] = "Attendees.dll";

enum VariantType : uint16_t {
  kVariantEmpty = 0,
  kVariantText = 8,
  kVariantBoolean = 11,
  kVariantUnsigned = 23,
};

// An automation VARIANT, as far as attendees use it.
struct Variant {
  uint16_t type;  // a VariantType
  uint16_t reserved[3];
  union {
    void* widest[2];
    int16_t boolean;
    uint32_t number;
    char16_t* text;  // from AllocateBasicString; whoever owns the variant frees it
  };
};
ZRBOND_ASSERT_SHARED_SIZE(Variant, 16);

// The flag is a Boolean, type and state are unsigned, and the others are texts.
enum AttendeeProperty : int32_t {
  kAttendeeFlag = 0,
  kAttendeeType = 1,
  kAttendeeState = 2,
  kAttendeeFirstDate = 3,  // YYYYMMDD
  kAttendeeFirstTime = 4,  // HHMMSS or HHMM
  kAttendeeSecondDate = 5,
  kAttendeeSecondTime = 6,
  kAttendeeLinkedRecipient = 7,  // recipient-list text
  kAttendeeAddress = 8,
  kAttendeeDisplayName = 9,
  kAttendeeAddressType = 10,  // "SMTP", "EX", ...
};

// The library numbers the slots of its two objects; this library calls only the named ones. The others are the
// library's own, declared so that the named ones land in their slots: a stand-in answers them with E_NOTIMPL.
//
// The operations use the standard calling convention, as the entry points do: the objects are the library's
// automation-style objects, which exchange automation strings and VARIANTs and are released through a slot of their
// own, and such objects keep to that convention on 32-bit Windows.
class IAttendee {
 public:
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly0() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly1() = 0;
  virtual void ZRBOND_STDCALL Release() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly3() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly4() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly5() = 0;
  // The caller owns the variant in both.
  [[nodiscard]] virtual Result ZRBOND_STDCALL GetProperty(int32_t property, Variant* value) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL SetProperty(int32_t property, const Variant* value) = 0;

 protected:
  ~IAttendee() = default;
};

class IAttendeeList {
 public:
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly0() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly1() = 0;
  virtual void ZRBOND_STDCALL Release() = 0;
  // In characters, without a terminator.
  [[nodiscard]] virtual Result ZRBOND_STDCALL GetTextLength(int32_t* length) = 0;
  // `text` is an automation string of that length + 1.
  [[nodiscard]] virtual Result ZRBOND_STDCALL GetText(char16_t* text) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL Parse(const char16_t* text) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL GetCount(int32_t* count) = 0;
  // Fills `attendee` from an entry. Only 0 is a success.
  [[nodiscard]] virtual Result ZRBOND_STDCALL GetAttendee(int32_t index, IAttendee* attendee) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly8() = 0;
  // Appends a copy.
  [[nodiscard]] virtual Result ZRBOND_STDCALL Append(IAttendee* attendee) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly10() = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL LibraryOnly11() = 0;
  // An empty attendee, which the caller releases.
  [[nodiscard]] virtual Result ZRBOND_STDCALL NewAttendee(IAttendee** attendee) = 0;

 protected:
  ~IAttendeeList() = default;
};

// `createAttendeeList` and `createAttendee`: an empty object that the caller releases, or null without memory.
using CreateAttendeeListFunction = IAttendeeList* ZRBOND_STDCALL();
using CreateAttendeeFunction = IAttendee* ZRBOND_STDCALL();

}  // namespace zrbond
