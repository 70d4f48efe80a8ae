// The users that a connector knows.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// From ISyncEngine::QueryUserList. The list holds its own copy of the names and stays usable after Shutdown.
class IUserList {
 public:
  // SE_E_OBJECT_CREATE_FAILED for a list without names.
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;

  // `size` counts characters, terminator included, and receives the size needed; SE_E_BUFFER_TOO_SMALL when it was
  // smaller. SE_E_INDEX_OUT_OF_RANGE for a bad index, SE_E_OBJECT_CREATE_FAILED for a list without names.
  [[nodiscard]] virtual Result GetUserName(int32_t index, Char* buffer, int32_t* size) = 0;

  // Destroys the list.
  virtual void Release() = 0;

 protected:
  ~IUserList() = default;
};

}  // namespace zrbond
