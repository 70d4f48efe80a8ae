/*
 * Keeps date objects in order and hands them out by index, sharing each object with the host
 * instead of copying it.
 */
#include "records/dates/date_time_list.h"

#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {

// An empty list has its own error, whatever the index. With two dates, index 2 is out of range.
Result CDateTimeListImpl::CheckIndex(int32_t index) const {
  if (dates_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  return InRange(index, dates_) ? kOk : SE_E_INDEX_OUT_OF_RANGE;
}

Result CDateTimeListImpl::GetCount(int32_t* count) { return ValueOut(dates_.size(), count); }

Result CDateTimeListImpl::GetItem(int32_t index, IDateTime** date) {
  RETURN_IF_FAILED(CheckIndex(index));
  return ItemOut(dates_, index, date);
}

Result CDateTimeListImpl::AddNew(IDateTime** date) {
  if (!date) return SE_E_NULL_POINTER;
  return Guarded([&] {
    *date = &AppendDate();
    (*date)->AddRef();
    return kOk;
  });
}

Result CDateTimeListImpl::Remove(int32_t index) {
  RETURN_IF_FAILED(CheckIndex(index));
  // Drops only the list's reference, so a date that a host still holds lives on. Later dates move
  // down by one index.
  dates_.erase(dates_.begin() + index);
  return kOk;
}

}  // namespace zrbond
