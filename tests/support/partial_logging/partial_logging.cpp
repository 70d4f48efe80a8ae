// A logging library with only two entry points, whose answers show that they were called.
#include "zrbond/base.h"

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Error(const char* /*source*/, int32_t line, int32_t category, int32_t code) {
  return line + category + code;
}

ZRBOND_EXPORT const char* ZRBOND_CDECL VqKDLog_GetConfigFile() { return nullptr; }
