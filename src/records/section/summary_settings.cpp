/*
 * Keeps the numbers a host sets for a pair's summary. The setters refuse a negative number with
 * SE_E_NULL_POINTER, and the getters give what was last kept, 0 at first.
 */
#include "records/section/summary_settings.h"

#include "runtime/interface/value_out.h"

namespace zrbond {

Result CSyncSummarySettingsImpl::SetMaxCount(int32_t count) {
  if (count < 0) return SE_E_NULL_POINTER;
  max_count_ = count;
  return kOk;
}

Result CSyncSummarySettingsImpl::GetMaxCount(int32_t* count) { return ValueOut(max_count_, count); }

Result CSyncSummarySettingsImpl::SetParameters(uint32_t first, int32_t second) {
  first_parameter_ = first;  // even when the second is refused
  if (second < 0) return SE_E_NULL_POINTER;
  second_parameter_ = second;
  return kOk;
}

Result CSyncSummarySettingsImpl::GetParameters(uint32_t* first, int32_t* second) {
  // One of the two may be null, so a caller can ask for a single value.
  if (!first && !second) return SE_E_NULL_POINTER;
  if (first) *first = first_parameter_;
  if (second) *second = second_parameter_;
  return kOk;
}

}  // namespace zrbond
