#include "runtime/log/logging.h"

#include <cstdarg>

#include "runtime/log/log_state.h"
#include "runtime/text/format.h"

namespace zrbond {

int32_t ZRUTLogError(const char* source, int32_t line, int32_t category, int32_t code) {
  return LoggingEntryPoints().VqKDLog_Error(source, line, category, code);
}

int32_t ZRUTLogErrorL(const char* source, int32_t line, int32_t category, int32_t code) {
  return LoggingEntryPoints().VqKDLog_Error_L(source, line, category, code);
}

int32_t ZRUTLogErrorS(const char* source, int32_t line, const char* text, int32_t code) {
  return LoggingEntryPoints().VqKDLog_Error_S(source, line, text, code);
}

int32_t ZRUTLogErrorSL(const char* source, int32_t line, const char* text, int32_t value, int32_t code) {
  return LoggingEntryPoints().VqKDLog_Error_SL(source, line, text, value, code);
}

void ZRUTTrace0(const char* text) { LoggingEntryPoints().VqKDLog_Trace0(text); }

void ZRUTTrace00(const char* text) { LoggingEntryPoints().VqKDLog_Trace00(text); }

void ZRUTTrace1(const char* source, int32_t line, const char* text) {
  LoggingEntryPoints().VqKDLog_Trace1(source, line, text);
}

void ZRUTLogPrintf(int32_t level, const char* format, ...) {
  if (level > ZRUTGetTranslatorLogVerbosity()) return;
  va_list arguments;
  va_start(arguments, format);
  ZRUTTrace0(FormatBounded(format, arguments).c_str());
  va_end(arguments);
}

void ZRUTLogPrintf00(int32_t level, const char* format, ...) {
  if (level > ZRUTGetTranslatorLogVerbosity()) return;
  va_list arguments;
  va_start(arguments, format);
  ZRUTTrace00(FormatBounded(format, arguments).c_str());
  va_end(arguments);
}

void ZRUTTraceDetail(const char* format, ...) {
  if (!ProcessLogState().options.CurrentTracing().detail) return;
  va_list arguments;
  va_start(arguments, format);
  ZRUTTrace0(FormatBounded(format, arguments).c_str());
  va_end(arguments);
}

bool ZRUTIsTraceEnabled() {
  const CachedOptions::Tracing tracing = ProcessLogState().options.CurrentTracing();
  return tracing.detail || tracing.log;
}

int32_t ZRUTGetTranslatorLogVerbosity() { return ProcessLogState().options.Verbosity(); }

std::string ZRUTGetLogFilePath() { return OrEmpty(LoggingEntryPoints().VqKDLog_GetLogFilePath()); }

int32_t ZRUTMusicalBackups(const char* path, int32_t count) {
  return LoggingEntryPoints().VqKDLog_MusicalBackups(path, count);
}

}  // namespace zrbond
