// The users that a connector reported, as handed to the host. The list does not depend on the session.
#pragma once

#include <string>
#include <vector>

#include "zrbond/user_list.h"

namespace zrbond {

class CUserListImpl final : public IUserList {
 public:
  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result GetUserName(int32_t index, Char* buffer, int32_t* size) override;
  void Release() override { delete this; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CUserListImpl() = default;

  // Appends a copy. SE_E_NULL_POINTER for null.
  [[nodiscard]] Result AddUser(const Char* name);

 private:
  std::vector<std::u16string> names_;
};

}  // namespace zrbond
