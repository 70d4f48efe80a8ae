// The least that a host does: makes both kinds of session, talks to them, and ends them. Exits 0 when each answered as
// documented.
#include <cstdio>

#include "zrbond/zrbond.h"

// The build names the standard it compiles this host in, so that a silent fall back to another one shows.
#ifdef CONSUMER_STANDARD
static_assert(__cplusplus == CONSUMER_STANDARD, "the host is not compiled in the standard that its build names");
#endif

using namespace zrbond;

namespace {

bool Expect(Result got, Result wanted, const char* what) {
  if (got == wanted) return true;
  std::fprintf(stderr, "%s: got %s (0x%08X), wanted %s\n", what, ResultName(got), static_cast<unsigned>(got),
               ResultName(wanted));
  return false;
}

bool TryEngine() {
  ISyncEngine* engine = nullptr;
  if (!Expect(CreateSyncEngineSession(&engine), kOk, "CreateSyncEngineSession")) return false;
  uint32_t count = 0;
  const bool ok = Expect(engine->GetSectionCount(&count), SE_E_NOT_INITIALIZED, "GetSectionCount before Initialize");
  engine->Release();
  return ok;
}

bool TryThreeWay() {
  IThreeWaySync* session = nullptr;
  if (!Expect(CreateThreeWaySyncSession(&session), kOk, "CreateThreeWaySyncSession")) return false;
  const bool ok = Expect(session->ValidateConfiguration(), SE_E_NOT_INITIALIZED, "ValidateConfiguration") &&
                  Expect(session->Uninitialize(), kOk, "Uninitialize");
  session->Destroy();
  return ok;
}

}  // namespace

int main() {
  const bool ok = TryEngine() & TryThreeWay();
  std::puts(ok ? "The installed library answers" : "The installed library misbehaves");
  return ok ? 0 : 1;
}
