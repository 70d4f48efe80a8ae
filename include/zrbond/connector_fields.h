// The fields of a connector's section, as the translation tables describe them.
//
// Texts go out as UTF-16. `size` comes in as the buffer's capacity in characters and goes out as the length that the
// text needs with its terminator; a buffer that is too small gives SE_E_BUFFER_TOO_SMALL. A null pointer gives
// SE_E_NULL_POINTER. Once the object that handed a list or a field out is gone, or the session has shut down, every
// operation but Release gives SE_E_INVALID_OBJECT_STATE.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// What a field holds; see IConnectorField::GetType.
enum FieldTypeCode : uint32_t {
  kFieldTypeText = 0,
  kFieldTypeMultiLineText = 1,
  kFieldTypeSpecialText = 2,  // a text that can be mapped only to another of its kind
  kFieldTypeBoolean = 3,
  kFieldTypeDate = 4,
  kFieldTypeNumber = 5,
  kFieldTypePhone = 6,
  kFieldTypeTime = 7,
  kFieldTypeBinary = 8,
  kFieldTypeRecipients = 9,
  kFieldTypeAttendees = 10,
  kFieldTypeAttachments = 11,
  kFieldTypeRecurrence = 12,
};

// A field's place in a group of items, such as the lines of an address; see IConnectorField::GetKind.
enum FieldKind : uint32_t {
  kFieldKindSingle = 0,     // a field on its own, or the first item of a group
  kFieldKindGroupHead = 1,  // stands for its whole group
  kFieldKindGroupItem = 2,  // a later item of a group
};

// Bits of IConnectorField::GetFlags. The connector may set others, whose meaning is its own.
inline constexpr uint32_t kFieldFlagFormattedText = 0x1;
inline constexpr uint32_t kFieldFlagFixedList = 0x2;  // its values come from a list that the connector keeps
inline constexpr uint32_t kFieldFlagGroupHead = 0x80;
inline constexpr uint32_t kFieldFlagMustMap = 0x800;  // a field map is incomplete without it
inline constexpr uint32_t kFieldFlagLocked = 0x1000000;

// One field of a section.
class IConnectorField {
 public:
  // The field's display name.
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  // The kFieldFlag bits.
  [[nodiscard]] virtual Result GetFlags(uint32_t* flags) = 0;
  // 1 when the field is paired with a field of the other connector, else 0.
  [[nodiscard]] virtual Result IsMapped(uint32_t* mapped) = 0;
  // The number that says what the field means, whatever a connector calls it.
  [[nodiscard]] virtual Result GetMapCode(uint32_t* code) = 0;
  // A FieldTypeCode; SE_E_INVALID_OBJECT_STATE for a field that fits none.
  [[nodiscard]] virtual Result GetType(uint32_t* type) = 0;
  // A FieldKind.
  [[nodiscard]] virtual Result GetKind(uint32_t* kind) = 0;
  // Destroys the field.
  virtual void Release() = 0;

 protected:
  ~IConnectorField() = default;
};

// The fields of one section. Every operation of an empty list gives SE_E_OBJECT_CREATE_FAILED.
class IConnectorFieldList {
 public:
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;
  // A new field, which the caller releases. A negative index gives SE_E_NULL_POINTER, one past the end
  // SE_E_INDEX_OUT_OF_RANGE.
  [[nodiscard]] virtual Result GetItem(int32_t index, IConnectorField** field) = 0;
  // The first field with that map code, which the caller releases; SE_E_NOT_FOUND and null when there is none.
  [[nodiscard]] virtual Result FindByMapCode(int32_t map_code, IConnectorField** field) = 0;
  // Destroys the list. Fields taken from it stop working, and must still be released.
  virtual void Release() = 0;

 protected:
  ~IConnectorFieldList() = default;
};

}  // namespace zrbond
