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

FallbackLogger& Logger() { return ProcessLogState().fallback; }

int64_t SizeOrZero(const std::string& path) {
  platform::FileInfo info;
  return platform::QueryFile(path, &info) == platform::kNoError ? info.size : 0;
}

std::string BackupPath(const char* path, int32_t number) {
  return platform::WithExtension(path, StringPrintf("bk%x", number));
}

bool IsInUse(const char* path) {
  platform::File file;
  return file.Open(path, platform::OpenMode::kRead, platform::Sharing::kNone) == platform::kErrorSharingViolation;
}

int32_t RotateIfFull(const std::string& path) {
  // Another process may have rotated the log since this one found it full.
  const int64_t size = SizeOrZero(path);
  if (size >= FallbackLogger::kMaxLogSize) return ZRUTMusicalBackups(path.c_str(), FallbackLogger::kRotationBackups);
  return size == 0 ? 0 : kRuntimeFailed;
}

// Waits about three seconds for other processes to finish their writes.
int32_t OpenForAppending(const std::string& path, platform::File* file, int32_t* retries) {
  for (*retries = 0; ZRUTOpenFile(path, platform::OpenMode::kAppend, file) != 0; ++*retries) {
    if (*retries == kMaxOpenRetries) return kRuntimeFailed;
    platform::SleepFor(kOpenRetryDelayMs);
  }
  return 0;
}

}  // namespace

int32_t FallbackLogger::Error(const char* source, int32_t line, int32_t category, int32_t code) {
  Logger().Write(ErrorLine(source, line, category, code));
  return code;
}

int32_t FallbackLogger::ErrorL(const char* source, int32_t line, int32_t category, int32_t code) {
  Logger().Write(HexErrorLine(source, line, category, code));
  return code;
}

int32_t FallbackLogger::ErrorS(const char* source, int32_t line, const char* text, int32_t code) {
  Logger().Write(TextErrorLine(source, line, text, code));
  return code;
}

int32_t FallbackLogger::ErrorSL(const char* source, int32_t line, const char* text, int32_t value, int32_t code) {
  Logger().Write(ValueErrorLine(source, line, text, value, code));
  return code;
}

int32_t FallbackLogger::Trace0(const char* text) { return Logger().Write(TraceLine(text)); }

int32_t FallbackLogger::Trace00(const char* text) { return Logger().Write(PlainTraceLine(text)); }

int32_t FallbackLogger::Trace1(const char* source, int32_t line, const char* text) {
  return Logger().Write(PlacedTraceLine(source, line, text));
}

int32_t FallbackLogger::ErrorLogDelete() {
  const std::string path = GetLogFilePath();
  return platform::PathExists(path) ? ZRUTMusicalBackups(path.c_str(), kDeleteBackups) : 0;
}

int32_t FallbackLogger::MusicalBackups(const char* path, int32_t count) {
  // A file in use cannot be moved, and every attempt would push one more backup out for nothing.
  if (!path || IsInUse(path)) return kRuntimeFailed;
  if (count <= 0) platform::RemoveFile(path);
  for (int32_t number = std::min(count, kMaxBackups) - 1; number >= 0; --number) {
    const std::string backup = BackupPath(path, number);
    platform::RemoveFile(backup);
    platform::RenameFile(number == 0 ? path : BackupPath(path, number - 1), backup);
  }
  return platform::PathExists(path) ? kRuntimeFailed : 0;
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

// 0 when the log is gone or empty afterwards.
int32_t FallbackLogger::ControlLogFileSize(const std::string& path) {
  platform::NamedMutex mutex;
  if (mutex.Open(kRotationMutexName) != platform::kNoError) return kRuntimeFailed;
  // Logging never waits for the mutex: it goes on even while another process holds it.
  if (mutex.Lock(0) == platform::WaitResult::kFailed) return kRuntimeFailed;
  const int32_t result = RotateIfFull(path);
  mutex.Unlock();
  return result;
}

int32_t FallbackLogger::Write(const std::string& line) {
  if (ZRUTGetTranslatorLogVerbosity() < kMinVerbosity) return 0;
  platform::File file;
  RETURN_IF_ERROR(OpenErrorLog(&file));
  ZRUTWriteString(line, file);
  return 0;
}

int32_t FallbackLogger::OpenErrorLog(platform::File* file) {
  const std::string path = GetLogFilePath();
  const int64_t size = SizeOrZero(path);
  const bool is_new = size == 0 || (size >= kMaxLogSize && ControlLogFileSize(path) == 0);

  int32_t retries = 0;
  if (const int32_t error = OpenForAppending(path, file, &retries)) {
    ++failed_opens_;
    return error;
  }
  if (is_new) ZRUTWriteString(BannerLines(), *file);
  if (retries > 0) ZRUTWriteString(RetriesNote(retries), *file);
  if (failed_opens_ > 0) ZRUTWriteString(LostWritesNote(std::exchange(failed_opens_, 0)), *file);
  return 0;
}

}  // namespace zrbond
