// Handing the translator the filter that is selected for a pair.
#include "engine/run/synchronize_manager.h"
#include "runtime/guard.h"

namespace zrbond {

Result CSynchronizeManager::SetUserFilter(int32_t row) {
  const uint16_t key = profile_.filter_rows[row].key;
  SetValue(ZRXV_FILTER_NUMBER, static_cast<uint32_t>(static_cast<int16_t>(key)));  // -1 for none
  SetValue(ZRXV_FILTER_FLAG, (profile_.changes_since_sync & kChangedFilters) != 0);
  if (key != kNoFilterKey) return E_NOTIMPL;
  SetValue(ZRXV_USER_FILTER, 0);
  return kOk;
}

}  // namespace zrbond
