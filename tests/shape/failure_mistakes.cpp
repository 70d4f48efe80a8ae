// Mistakes with failures that must not compile, one under each MISTAKE_ name, and after them the checked forms, which
// must. The build compiles the checked forms; failure_mistakes_test.cmake compiles each mistake with the same command
// and expects the compiler to refuse it for the reason that its table gives.
#include "runtime/errors/error_numbers.h"
#include "tables/table_errors.h"
#include "zrbond/zrbond.h"

namespace zrbond {

// Declared only: nothing here runs.
TableError ReadTable();

#if defined(MISTAKE_TABLE_ERROR_AS_RESULT)
// A table error is positive, so taken for a Result it would pass as a success.
Result Mistake() {
  RETURN_IF_FAILED(ReadTable());
  return kOk;
}
#elif defined(MISTAKE_FLAG_AS_RESULT)
// A flag is never negative, so taken for a Result a false would pass as a success.
bool IsReady();
Result Mistake() {
  RETURN_IF_FAILED(IsReady());
  return kOk;
}
#elif defined(MISTAKE_DROPPED_RESULT)
void Mistake(ISyncEngine** engine) { CreateSyncEngineSession(engine); }
#elif defined(MISTAKE_DROPPED_INTERFACE_RESULT)
void Mistake(ISyncEngine* engine) { engine->Shutdown(); }
#elif defined(MISTAKE_ERROR_OF_ANOTHER_FAMILY)
RuntimeError Mistake() {
  RETURN_IF_ERROR(ReadTable());
  return RuntimeError::kOk;
}
#elif defined(MISTAKE_PLAIN_NUMBER_AS_FAMILY)
// A Result, like any plain number, belongs to no family, so RETURN_IF_ERROR would have to guess which numbers fail.
Result Mistake(ISyncEngine* engine) {
  RETURN_IF_ERROR(engine->Shutdown());
  return kOk;
}
#elif defined(MISTAKE_DROPPED_FAMILY_VALUE)
void Mistake() { ReadTable(); }
#else
Result CheckedResults(ISyncEngine* engine) {
  ISyncEngine* other = nullptr;
  RETURN_IF_FAILED(CreateSyncEngineSession(&other));
  other->Release();
  if (const Result shut = engine->Shutdown(); Failed(shut)) return shut;
  return kOk;
}

TableError CheckedTableErrors() {
  RETURN_IF_ERROR(ReadTable());
  IgnoreFailure(ReadTable(), "a deliberate ignore says so");
  static_cast<void>(ReadTable());  // and so does this one
  return TableError::kTableOk;
}
#endif

}  // namespace zrbond
