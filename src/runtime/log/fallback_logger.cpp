#include "runtime/log/fallback_logger.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "peers/logging_entry_points.h"
#include "peers/translator_context.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "runtime/files/files.h"
#include "runtime/log/log_lines.h"
#include "runtime/log/log_state.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr char kRotationMutexName[] = "<Vorq MusicalBackupsToControlLogFileSize Mutex>";
constexpr int32_t kMaxOpenRetries = 60;
constexpr uint32_t kOpenRetryDelayMs = 50;

// What the logging library answers for a failure of its own.
constexpr int32_t kLoggingFailed = -1;

FallbackLogger& Logger() { return ProcessLogState().fallback; }

int64_t SizeOrZero(const std::string& path) {
  platform::FileInfo info;
  return platform::QueryFile(path, &info) == platform::Error::kOk ? info.size : 0;
}

std::string BackupPath(const char* path, int32_t number) {
  return platform::WithExtension(path, StringPrintf("bk%x", number));
}

bool IsInUse(const char* path) {
  platform::File file;
  return file.Open(path, platform::OpenMode::kRead, platform::Sharing::kNone) == platform::Error::kSharingViolation;
}

RuntimeError RotateIfFull(const std::string& path) {
  // Another process may have rotated the log since this one found it full.
  const int64_t size = SizeOrZero(path);
  if (size >= FallbackLogger::kMaxLogSize) {
    return ZRUTMusicalBackups(path.c_str(), FallbackLogger::kRotationBackups) == 0 ? RuntimeError::kOk
                                                                                   : RuntimeError::kFailed;
  }
  return size == 0 ? RuntimeError::kOk : RuntimeError::kFailed;
}

// Waits about three seconds for other processes to finish their writes.
RuntimeError OpenForAppending(const std::string& path, platform::File* file, int32_t* retries) {
  for (*retries = 0; IsFailure(ZRUTOpenFile(path, platform::OpenMode::kAppend, file)); ++*retries) {
    if (*retries == kMaxOpenRetries) return RuntimeError::kFailed;
    platform::SleepFor(kOpenRetryDelayMs);
  }
  return RuntimeError::kOk;
}

}  // namespace

int32_t FallbackLogger::Error(const char* source, int32_t line, int32_t category, int32_t code) {
  IgnoreFailure(Logger().Write(ErrorLine(source, line, category, code)),
                "an error entry point answers the code it was given");
  return code;
}

int32_t FallbackLogger::ErrorL(const char* source, int32_t line, int32_t category, int32_t code) {
  IgnoreFailure(Logger().Write(HexErrorLine(source, line, category, code)),
                "an error entry point answers the code it was given");
  return code;
}

int32_t FallbackLogger::ErrorS(const char* source, int32_t line, const char* text, int32_t code) {
  IgnoreFailure(Logger().Write(TextErrorLine(source, line, text, code)),
                "an error entry point answers the code it was given");
  return code;
}

int32_t FallbackLogger::ErrorSL(const char* source, int32_t line, const char* text, int32_t value, int32_t code) {
  IgnoreFailure(Logger().Write(ValueErrorLine(source, line, text, value, code)),
                "an error entry point answers the code it was given");
  return code;
}

int32_t FallbackLogger::Trace0(const char* text) { return NumberOf(Logger().Write(TraceLine(text))); }

int32_t FallbackLogger::Trace00(const char* text) { return NumberOf(Logger().Write(PlainTraceLine(text))); }

int32_t FallbackLogger::Trace1(const char* source, int32_t line, const char* text) {
  return NumberOf(Logger().Write(PlacedTraceLine(source, line, text)));
}

int32_t FallbackLogger::ErrorLogDelete() {
  const std::string path = GetLogFilePath();
  return platform::PathExists(path) ? ZRUTMusicalBackups(path.c_str(), kDeleteBackups) : 0;
}

int32_t FallbackLogger::MusicalBackups(const char* path, int32_t count) {
  // A file in use cannot be moved, and every attempt would push one more backup out for nothing.
  if (!path || IsInUse(path)) return kLoggingFailed;
  if (count <= 0) IgnoreFailure(platform::RemoveFile(path), "rotation is best effort: a file left is appended to");
  for (int32_t number = std::min(count, kMaxBackups) - 1; number >= 0; --number) {
    const std::string backup = BackupPath(path, number);
    // Rotation is best effort: a backup that stays in place is overwritten by the next rotation.
    IgnoreFailure(platform::RemoveFile(backup), "the renaming below replaces it or fails");
    IgnoreFailure(platform::RenameFile(number == 0 ? path : BackupPath(path, number - 1), backup),
                  "a log that stays is reported below");
  }
  return platform::PathExists(path) ? kLoggingFailed : 0;
}

const char* FallbackLogger::SetLogFilePath(const char* path) {
  if (path && std::strlen(path) < kPeerPathSize) Logger().log_path_ = path;
  return GetLogFilePath();
}

const char* FallbackLogger::SetLogFileName(const char* name) {
  if (!name) return GetLogFilePath();
  return SetLogFilePath((platform::FolderOf(GetLogFilePath()) + name).c_str());
}

const char* FallbackLogger::GetLogFilePath() {
  std::string& path = Logger().log_path_;
  if (path.empty()) path = GetDefaultLogPath();
  return path.c_str();
}

std::string FallbackLogger::GetDefaultLogPath() {
  return platform::FolderOf(platform::HostExecutablePath()) + kLogFileName;
}

RuntimeError FallbackLogger::ControlLogFileSize(const std::string& path) {
  platform::NamedMutex mutex;
  if (mutex.Open(kRotationMutexName) != platform::Error::kOk) return RuntimeError::kFailed;
  // Logging never waits for the mutex: it goes on even while another process holds it.
  if (mutex.Lock(0) == platform::WaitResult::kFailed) return RuntimeError::kFailed;
  const RuntimeError result = RotateIfFull(path);
  IgnoreFailure(mutex.Unlock(), "a mutex that another process held is not ours to give up, and says so harmlessly");
  return result;
}

RuntimeError FallbackLogger::Write(const std::string& line) {
  if (ZRUTGetTranslatorLogVerbosity() < kMinVerbosity) return RuntimeError::kOk;
  platform::File file;
  if (IsFailure(OpenErrorLog(&file))) return RuntimeError::kFailed;
  // Logging never fails its caller, and a line that cannot be written has nowhere else to go.
  static_cast<void>(ZRUTWriteString(line, file));
  return RuntimeError::kOk;
}

RuntimeError FallbackLogger::OpenErrorLog(platform::File* file) {
  const std::string path = GetLogFilePath();
  const int64_t size = SizeOrZero(path);
  const bool is_new = size == 0 || (size >= kMaxLogSize && !IsFailure(ControlLogFileSize(path)));

  int32_t retries = 0;
  if (const RuntimeError error = OpenForAppending(path, file, &retries); IsFailure(error)) {
    ++failed_opens_;
    return error;
  }
  // The notes are a courtesy; the line itself is what Write cares about.
  if (is_new) static_cast<void>(ZRUTWriteString(BannerLines(), *file));
  if (retries > 0) static_cast<void>(ZRUTWriteString(RetriesNote(retries), *file));
  if (failed_opens_ > 0) static_cast<void>(ZRUTWriteString(LostWritesNote(std::exchange(failed_opens_, 0)), *file));
  return RuntimeError::kOk;
}

}  // namespace zrbond
