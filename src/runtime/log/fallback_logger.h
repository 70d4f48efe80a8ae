// The built-in logger, which stands in for every entry point that the logging library does not provide.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "runtime/errors/error_numbers.h"
#include "zrbond/base.h"

namespace zrbond {

// Appends to one text file, by default "VqTrace.log" beside the host executable, and only while the option
// "TranslatorLogVerbosity" is at least kMinVerbosity. The file is open only during a write, so that several processes
// can share it.
class FallbackLogger {
 public:
  static constexpr int32_t kMinVerbosity = 740;
  static constexpr int64_t kMaxLogSize = 1 << 20;
  static constexpr int32_t kRotationBackups = 3;
  static constexpr int32_t kDeleteBackups = 3;
  static constexpr int32_t kMaxBackups = 16;

  // The entry points, as peers/logging_entry_points.h describes them. They work on the process's one logger.
  static int32_t ZRBOND_CDECL Error(const char* source, int32_t line, int32_t category, int32_t code);
  static int32_t ZRBOND_CDECL ErrorL(const char* source, int32_t line, int32_t category, int32_t code);
  static int32_t ZRBOND_CDECL ErrorS(const char* source, int32_t line, const char* text, int32_t code);
  static int32_t ZRBOND_CDECL ErrorSL(const char* source, int32_t line, const char* text, int32_t value, int32_t code);
  static int32_t ZRBOND_CDECL Trace0(const char* text);
  static int32_t ZRBOND_CDECL Trace00(const char* text);
  static int32_t ZRBOND_CDECL Trace1(const char* source, int32_t line, const char* text);

  static int32_t ZRBOND_CDECL ErrorLogDelete();
  static int32_t ZRBOND_CDECL MusicalBackups(const char* path, int32_t count);
  static int32_t ZRBOND_CDECL BackupLogFile() { return 0; }

  static void ZRBOND_CDECL SetProfileID(const char* /*id*/) {}
  static const char* ZRBOND_CDECL GetProfileID() { return ""; }

  // A null path, or one too long for a peer's buffer, leaves the log where it is.
  static const char* ZRBOND_CDECL SetLogFilePath(const char* path);
  static const char* ZRBOND_CDECL SetLogFileName(const char* name);
  static const char* ZRBOND_CDECL GetLogFilePath();

 private:
  static std::string GetDefaultLogPath();
  // Rotates a full log; kOk when the log is gone or empty afterwards.
  static RuntimeError ControlLogFileSize(const std::string& path);

  // kFailed when the log could not be opened; a line that cannot be written is not reported.
  RuntimeError Write(const std::string& line);
  RuntimeError OpenErrorLog(platform::File* file);

  std::string log_path_;  // empty until first needed
  int32_t failed_opens_ = 0;
};

}  // namespace zrbond
