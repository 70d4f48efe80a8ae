#include "engine/queries/user_list.h"

#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {

Result CUserListImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  if (names_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  *count = static_cast<uint32_t>(names_.size());
  return kOk;
}

Result CUserListImpl::GetUserName(int32_t index, Char* buffer, int32_t* size) {
  if (names_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  if (!InRange(index, names_)) return SE_E_INDEX_OUT_OF_RANGE;
  return CopyTextOrSizeOut(names_[index], buffer, size);
}

Result CUserListImpl::AddUser(const Char* name) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] {
    names_.emplace_back(name);
    return kOk;
  });
}

}  // namespace zrbond
