/* A module that holds Desk's tables the way a connector's own module does: as its table resource. A Windows toolchain
   builds it on every system, so that the readers of module resources meet a module that no code of ours wrote. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
