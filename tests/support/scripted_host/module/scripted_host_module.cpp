// A connector host module that leaves all answers to a test's script.
#include "support/scripted_host/script.h"
#include "zrbond/base.h"

namespace zrbond::test {
namespace {

HostScript* current_script = nullptr;

[[maybe_unused]] int32_t Forward(const char* entry_point, const HostArguments& arguments) {
  return current_script ? current_script->Call(entry_point, arguments) : 1;
}

}  // namespace

ZRBOND_EXPORT void UseHostScript(HostScript* script) { current_script = script; }

#define FORWARD_ONE(name) \
  ZRBOND_EXPORT int32_t ZRBOND_STDCALL name(uintptr_t a) { return Forward(#name, {a}); }
#define FORWARD_TWO(name) \
  ZRBOND_EXPORT int32_t ZRBOND_STDCALL name(uintptr_t a, uintptr_t b) { return Forward(#name, {a, b}); }

#if HOST_ENTRY_POINTS >= 1
FORWARD_TWO(ZRBeginSession)
#endif

#if HOST_ENTRY_POINTS >= 2
FORWARD_TWO(ZREndSession)
#endif

#if HOST_ENTRY_POINTS >= 3
FORWARD_ONE(ZRQueryTables)
FORWARD_ONE(ZRQueryConnectorInfo)
FORWARD_ONE(ZRWhatFolders)
FORWARD_ONE(ZRWhatFolder)
FORWARD_ONE(ZRWhatParentFolder)
FORWARD_ONE(ZRUpdateFields)
FORWARD_ONE(ZRQueryFieldValues)
FORWARD_ONE(ZRQueryUser)
FORWARD_TWO(ZRQueryUserFlags)
FORWARD_ONE(ZRQueryUserList)
FORWARD_TWO(ZRSetUserNameForConnector)
FORWARD_ONE(ZROptions)
FORWARD_ONE(ZRQueryConnectorOptions)
FORWARD_TWO(ZRGetSetConnectorOptionByName)
FORWARD_TWO(ZRGetSetAllConnectorOptions)
FORWARD_ONE(ZRValidSectionToConfigure)
FORWARD_ONE(ZRValidateSectionConfiguration)

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRValidateConfiguration(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d,
                                                             uintptr_t e) {
  return Forward("ZRValidateConfiguration", {a, b, c, d, e});
}
#endif

}  // namespace zrbond::test
