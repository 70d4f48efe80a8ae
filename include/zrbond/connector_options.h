// The options that a connector reports, and the requests that it makes of the host during a synchronization.
//
// These objects go on working after the session has shut down. A null pointer, a negative size or a negative index
// gives SE_E_NULL_POINTER.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// One option with the values that it can take.
//
// Texts go out as UTF-16. `size` comes in as the buffer's capacity in characters; a buffer that cannot hold the text
// and its terminator gives SE_E_BUFFER_TOO_SMALL. It goes out as one more than is needed: 5 for "abc".
class IConnectorOption {
 public:
  // Two numbers whose meaning is the connector's.
  [[nodiscard]] virtual Result GetId(uint32_t* id) = 0;
  [[nodiscard]] virtual Result GetSelected(uint32_t* selected) = 0;
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetValueCount(uint32_t* count) = 0;
  // SE_E_INDEX_OUT_OF_RANGE past the last value; SE_E_INVALID_OBJECT_STATE for a value without a text.
  [[nodiscard]] virtual Result GetValue(int32_t index, Char* buffer, int32_t* size) = 0;
  // Destroys the option object.
  virtual void Release() = 0;

 protected:
  ~IConnectorOption() = default;
};

// The options of one section of a connector. Every operation of an empty list gives SE_E_OBJECT_CREATE_FAILED.
class IConnectorOptionsList {
 public:
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;
  // A new option object, which the caller releases; SE_E_INDEX_OUT_OF_RANGE past the end.
  [[nodiscard]] virtual Result GetItem(int32_t index, IConnectorOption** option) = 0;
  // Destroys the list.
  virtual void Release() = 0;

 protected:
  ~IConnectorOptionsList() = default;
};

// One request to the host. What its code, identifier, parameters and data mean is agreed between host and connector.
// It belongs to the engine and lives for one callback: the host neither keeps nor releases it.
class IConnectorRequestInfo {
 public:
  [[nodiscard]] virtual Result GetRequestCode(uint32_t* code) = 0;
  // All zeros when the request came without an identifier.
  [[nodiscard]] virtual Result GetGuid(Guid* guid) = 0;
  // Both pointers are optional.
  [[nodiscard]] virtual Result GetParameters(uint32_t* first, uint32_t* second) = 0;
  // `size` comes in as the buffer's capacity in bytes and goes out as the data's size. A null buffer only asks for the
  // size; one that is too small gives SE_E_BUFFER_TOO_SMALL.
  [[nodiscard]] virtual Result GetInputData(uint8_t* buffer, uint32_t* size) = 0;
  // Copies the host's answer, replacing an earlier one.
  [[nodiscard]] virtual Result SetOutputData(const uint8_t* data, uint32_t size) = 0;
  // Destroys the request; for the engine's use.
  virtual void Release() = 0;

 protected:
  ~IConnectorRequestInfo() = default;
};

}  // namespace zrbond
