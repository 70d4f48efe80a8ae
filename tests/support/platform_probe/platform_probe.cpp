// A module with its own copy of the platform layer, to show what passes between two copies.
#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/compound_file.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/named_mutex.h"
#include "platform/text.h"
#include "zrbond/base.h"

namespace zrbond::platform {

// Its own path, in a global block for the caller to free.
ZRBOND_EXPORT GlobalHandle ProbePath() {
  const std::string path = ThisModulePath();
  GlobalBlock block = GlobalBlock::Allocate(path.size() + 1);
  std::ranges::copy(path, block.as<char>());
  return block.Release();
}

ZRBOND_EXPORT Error ProbeWriteAndClose(FileHandle handle) {
  File file(handle);
  const Error written = file.Write("from the probe");
  const Error closed = file.Close();
  return IsFailure(written) ? written : closed;
}

ZRBOND_EXPORT WaitResult ProbeLock(const char* name) {
  NamedMutex mutex;
  if (IsFailure(mutex.Open(name))) return WaitResult::kFailed;
  return mutex.Lock(0);
}

ZRBOND_EXPORT Result ProbeCreateCompoundFile(const char* path) {
  CompoundFile file;
  const Result result = file.Create(path);
  return Failed(result) ? result : file.Close();
}

ZRBOND_EXPORT uint32_t ProbeLocalHour() { return LocalNow().hour; }

ZRBOND_EXPORT uint32_t ProbeCodePage() { return CodePage::Ansi().number(); }

}  // namespace zrbond::platform
