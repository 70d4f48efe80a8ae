/*
 * Gives a test a fresh process-wide log state that writes into a temporary folder, and resets it
 * at the end.
 */
#include "support/captured_log/captured_log.h"

#include "runtime/log/log_state.h"
#include "runtime/log/options.h"

namespace zrbond::test {

CapturedLog::CapturedLog(int32_t verbosity) {
  // Must come first, or it would wipe the path set below.
  ResetLogging();
  FallbackLogger::SetLogFilePath(folder_.Path(kLogFileName).c_str());
  ZRUTSetConfigInt("zrwin", "TranslatorLogVerbosity", verbosity);
}

CapturedLog::~CapturedLog() { ResetLogging(); }

std::string CapturedLog::Text() const { return folder_.Has(kLogFileName) ? folder_.Read(kLogFileName) : ""; }

void ResetLogging() { ProcessLogState() = LogState(); }

}  // namespace zrbond::test
