// All that logging and the options keep from one call to the next.
#pragma once

#include "runtime/log/cached_options.h"
#include "runtime/log/fallback_logger.h"
#include "runtime/log/logging_bridge.h"

namespace zrbond {

// Used without locks, on the thread of the host's calls.
struct LogState {
  CLogerPFNContainer bridge;
  FallbackLogger fallback;
  CachedOptions options;
};

// The one instance. It frees the logging library when this library is unloaded.
LogState& ProcessLogState();

inline const LoggingDllEntryPoints& LoggingEntryPoints() { return ProcessLogState().bridge.Load(); }

}  // namespace zrbond
