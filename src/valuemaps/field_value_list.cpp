/*
 * Holds identifier and text pairs in the order they were added and hands them out by index through
 * result codes. Both indexed getters pass CheckIndex before they touch the vector.
 */
#include "valuemaps/field_value_list.h"

#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {

Result CFieldValueListImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  *count = static_cast<uint32_t>(values_.size());
  return kOk;
}

Result CFieldValueListImpl::GetValue(int32_t index, Char* buffer, int32_t* length) {
  RETURN_IF_FAILED(CheckIndex(index));
  const std::u16string& text = values_[index].text;
  return CopyTextOrSizeOut(text, buffer, length);
}

// The object must come from new, and nobody may use it after this call.
void CFieldValueListImpl::Release() { delete this; }

Result CFieldValueListImpl::GetValueId(int32_t index, uint32_t* id) {
  RETURN_IF_FAILED(CheckIndex(index));
  if (!id) return SE_E_NULL_POINTER;
  *id = values_[index].id;
  return kOk;
}

Result CFieldValueListImpl::Add(uint32_t id, const Char* text) {
  if (!text) return SE_E_NULL_POINTER;
  values_.push_back({id, text});
  return kOk;
}

Result CFieldValueListImpl::CheckIndex(int32_t index) const {
  // An empty list answers with its own code whatever the index, so callers can tell it from a bad
  // index.
  if (values_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  return InRange(index, values_) ? kOk : SE_E_INDEX_OUT_OF_RANGE;
}

}  // namespace zrbond
