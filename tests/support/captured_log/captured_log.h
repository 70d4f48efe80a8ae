// The log and the options of one test. Link `captured_log`.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/log/fallback_logger.h"
#include "support/temp_folder.h"

namespace zrbond::test {

// For its lifetime logging starts afresh, as in a new process, with the log and the option file in a folder of their
// own. It sees what the test program logs, not what a loaded module does.
class CapturedLog {
 public:
  // By default just enough for lines to be written.
  explicit CapturedLog(int32_t verbosity = FallbackLogger::kMinVerbosity);
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  ~CapturedLog();

  // Empty while there is no log file.
  std::string Text() const;

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

// Forgets the logging library, the log's path and the cached options.
void ResetLogging();

}  // namespace zrbond::test
