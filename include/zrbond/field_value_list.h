// The choices of a field that takes its value from a fixed list, such as a category or a priority.
#pragma once

#include "zrbond/base.h"

namespace zrbond {

// An ordered list of value texts. It is the receiver's to release, and outlives the session.
class IFieldValueList {
 public:
  // The number of values; 0 for an empty list.
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;

  // The text of a value. `*length` is the room in `buffer`, and afterwards the room needed, both with the terminator;
  // a null buffer only asks for that. SE_E_BUFFER_TOO_SMALL, SE_E_INDEX_OUT_OF_RANGE, or SE_E_OBJECT_CREATE_FAILED on
  // an empty list.
  [[nodiscard]] virtual Result GetValue(int32_t index, Char* buffer, int32_t* length) = 0;

  // Destroys the list.
  virtual void Release() = 0;

 protected:
  ~IFieldValueList() = default;
};

}  // namespace zrbond
