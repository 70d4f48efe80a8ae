// The entry function of a Windows module that links this layer and brings none of its own.
#include "runtime/files/modules.h"

extern "C" int ZRBOND_STDCALL DllMain(zrbond::platform::ModuleHandle module, uint32_t reason, void* /*reserved*/) {
  constexpr uint32_t kProcessAttach = 1;
  if (reason == kProcessAttach) zrbond::StoreModuleHandle(module);
  return 1;
}
