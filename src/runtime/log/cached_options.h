// The options that are asked for too often to be read each time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zrbond {

class CachedOptions {
 public:
  struct Tracing {
    bool detail = false;  // "TraceDetail"
    bool log = false;     // "TraceLog"
  };

  // Read again once a minute has passed, so that tracing can be switched on in a running host.
  Tracing CurrentTracing();

  // Read once.
  int32_t Verbosity();
  bool HeapLogging();

  // The option file beside the log, as it lay when this was first asked.
  const std::string& FileBesideLog();

 private:
  Tracing tracing_;
  std::optional<uint32_t> tracing_read_at_;
  std::optional<int32_t> verbosity_;
  std::optional<bool> heap_logging_;
  std::string file_beside_log_;
};

}  // namespace zrbond
