// Error and trace logging. Lines go to the logging library when it is installed, else to the fallback logger.
//
// Logging never fails its caller, and every error function returns its last argument, so that a failure is logged and
// passed on in one statement:
//
//   constexpr LogSource kLog("zrtbase2");
//   ...
//   if (!record) return kLog.Error(kTableNotOpen);
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

#include "platform/return_if.h"

namespace zrbond {

// `source` is the tag of the code that logs and `line` the place in it.
int32_t ZRUTLogError(const char* source, int32_t line, int32_t category, int32_t code);
// Shows both numbers in hexadecimal too.
int32_t ZRUTLogErrorL(const char* source, int32_t line, int32_t category, int32_t code);
int32_t ZRUTLogErrorS(const char* source, int32_t line, const char* text, int32_t code);
int32_t ZRUTLogErrorSL(const char* source, int32_t line, const char* text, int32_t value, int32_t code);

// A trace line with a time stamp, without one, and with a time stamp and its place.
void ZRUTTrace0(const char* text);
void ZRUTTrace00(const char* text);
void ZRUTTrace1(const char* source, int32_t line, const char* text);

// A trace line, with and without a time stamp, when `level` is at most the option "TranslatorLogVerbosity".
[[gnu::format(printf, 2, 3)]] void ZRUTLogPrintf(int32_t level, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void ZRUTLogPrintf00(int32_t level, const char* format, ...);

// A trace line when the option "TraceDetail" is set.
[[gnu::format(printf, 1, 2)]] void ZRUTTraceDetail(const char* format, ...);

// Whether "TraceDetail" or "TraceLog" is set. The two options are read again at most once a minute.
bool ZRUTIsTraceEnabled();

// The option is read once for the life of the process.
int32_t ZRUTGetTranslatorLogVerbosity();

std::string ZRUTGetLogFilePath();

// Makes the file the newest of at most `count` backups (".bk0" to ".bkf"). 0, or -1 when the file is still in place.
int32_t ZRUTMusicalBackups(const char* path, int32_t count);

// The functions above with a fixed source tag and the caller's own line.
class LogSource {
 public:
  using Place = std::source_location;

  explicit constexpr LogSource(const char* tag) : tag_(tag) {}

  int32_t Error(int32_t code, Place place = Place::current()) const { return Error(0, code, place); }

  int32_t Error(int32_t category, int32_t code, Place place = Place::current()) const {
    return ZRUTLogError(tag_, Line(place), category, code);
  }

  int32_t ErrorL(int32_t category, int32_t code, Place place = Place::current()) const {
    return ZRUTLogErrorL(tag_, Line(place), category, code);
  }

  int32_t ErrorS(const std::string& text, int32_t code, Place place = Place::current()) const {
    return ZRUTLogErrorS(tag_, Line(place), text.c_str(), code);
  }

  int32_t ErrorSL(const std::string& text, int32_t value, int32_t code, Place place = Place::current()) const {
    return ZRUTLogErrorSL(tag_, Line(place), text.c_str(), value, code);
  }

  // A family's failure is logged as its number and handed back as it came, keeping its type.
  template <FailureFamily Family>
  Family Error(Family code, Place place = Place::current()) const {
    static_cast<void>(Error(0, NumberOf(code), place));  // answers the number it was given
    return code;
  }

  template <FailureFamily Family>
  Family Error(int32_t category, Family code, Place place = Place::current()) const {
    static_cast<void>(Error(category, NumberOf(code), place));
    return code;
  }

  template <FailureFamily Family>
  Family ErrorS(const std::string& text, Family code, Place place = Place::current()) const {
    static_cast<void>(ErrorS(text, NumberOf(code), place));
    return code;
  }

  template <FailureFamily Family>
  Family ErrorSL(const std::string& text, int32_t value, Family code, Place place = Place::current()) const {
    static_cast<void>(ErrorSL(text, value, NumberOf(code), place));
    return code;
  }

  void Trace(const std::string& text, Place place = Place::current()) const {
    ZRUTTrace1(tag_, Line(place), text.c_str());
  }

 private:
  static int32_t Line(Place place) { return static_cast<int32_t>(place.line()); }

  const char* tag_;
};

}  // namespace zrbond
