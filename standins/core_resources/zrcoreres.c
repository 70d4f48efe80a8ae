/* The per-language resource library: string resources and no code of its own. A Windows toolchain builds it on every
   system; the library loads it as a data file and never runs it. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
