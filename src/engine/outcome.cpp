// Handing out what the runs have stored.
#include "engine/sync_engine.h"

namespace zrbond {

Result CSyncEngineImpl::GetSyncStatus(ISyncStatus** status) {
  return WhenInitialized([&] { return status ? E_NOTIMPL : SE_E_NULL_POINTER; });
}

Result CSyncEngineImpl::GetSyncSummary(int32_t /*section*/, ISyncSummary** summary) {
  return summary ? E_NOTIMPL : SE_E_NULL_POINTER;
}

}  // namespace zrbond
