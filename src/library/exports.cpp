// The two functions that the library exports. The other files of this folder give the names under which it does.
#include "engine/sync_engine.h"
#include "engine/three_way_sync.h"

namespace zrbond {

extern "C" Result ZRBOND_STDCALL CreateSyncEngineSession(ISyncEngine** session) {
  if (!session) return SE_E_NULL_POINTER;
  return Guarded([&] {
    *session = new CSyncEngineImpl;
    return kOk;
  });
}

extern "C" Result ZRBOND_STDCALL CreateThreeWaySyncSession(IThreeWaySync** session) {
  if (!session) return SE_E_NULL_POINTER;
  return Guarded([&] {
    *session = new CThreeWaySyncImpl([] { return Owned<ISyncEngine>(new CSyncEngineImpl); });
    return kOk;
  });
}

}  // namespace zrbond
