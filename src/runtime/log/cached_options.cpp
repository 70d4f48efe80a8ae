#include "runtime/log/cached_options.h"

#include "peers/logging_entry_points.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "runtime/log/logging.h"
#include "runtime/log/options.h"

namespace zrbond {

CachedOptions::Tracing CachedOptions::CurrentTracing() {
  constexpr uint32_t kRereadAfterMs = 60'000;
  const uint32_t now = platform::TickCount();
  if (!tracing_read_at_ || now - *tracing_read_at_ > kRereadAfterMs) {
    tracing_.detail = ZRUTGetConfigInt("General", "TraceDetail", 0) != 0;
    tracing_.log = ZRUTGetConfigInt("General", "TraceLog", 0) != 0;
    tracing_read_at_ = now;
  }
  return tracing_;
}

int32_t CachedOptions::Verbosity() {
  if (!verbosity_) verbosity_ = ZRUTGetConfigInt("zrwin", "TranslatorLogVerbosity", 0);
  return *verbosity_;
}

bool CachedOptions::HeapLogging() {
  if (!heap_logging_) heap_logging_ = ZRUTGetConfigInt("zrwin", "HeapLogging", 0) != 0;
  return *heap_logging_;
}

const std::string& CachedOptions::FileBesideLog() {
  if (file_beside_log_.empty()) file_beside_log_ = platform::FolderOf(ZRUTGetLogFilePath()) + kOptionFileName;
  return file_beside_log_;
}

}  // namespace zrbond
