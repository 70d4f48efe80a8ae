#include "runtime/log/log_lines.h"

#include "platform/clock.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

// As the C library's ctime: "Sat Mar  7 14:05:09 2026".
std::string DateStamp() {
  constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const platform::SystemTime now = platform::LocalNow();
  return StringPrintf("%s %s %2d %02d:%02d:%02d %d", kWeekdays[now.day_of_week], kMonths[now.month - 1], now.day,
                      now.hour, now.minute, now.second, now.year);
}

std::string TimeStamp() {
  const platform::SystemTime now = platform::LocalNow();
  return StringPrintf("%02d:%02d:%02d.%03d", now.hour, now.minute, now.second, now.milliseconds);
}

std::string PlaceAndLineEnd(const char* source, int32_t line) {
  return StringPrintf(" at %.256s line %d\r\n", OrEmpty(source), line);
}

std::string ErrorAt(const char* source, int32_t line, const std::string& error) {
  return DateStamp() + ": Error " + error + PlaceAndLineEnd(source, line);
}

}  // namespace

std::string ErrorLine(const char* source, int32_t line, int32_t category, int32_t code) {
  return ErrorAt(source, line, StringPrintf("%d.%d", category, code));
}

std::string HexErrorLine(const char* source, int32_t line, int32_t category, int32_t code) {
  return ErrorAt(source, line, StringPrintf("0x%x.%d.0x%x.%d", category, category, code, code));
}

std::string TextErrorLine(const char* source, int32_t line, const char* text, int32_t code) {
  return ErrorAt(source, line, StringPrintf("%.150s.%d", OrEmpty(text), code));
}

std::string ValueErrorLine(const char* source, int32_t line, const char* text, int32_t value, int32_t code) {
  return ErrorAt(source, line, StringPrintf("%.150s.%d.%d", OrEmpty(text), value, code));
}

std::string TraceLine(const char* text) { return TimeStamp() + StringPrintf(": %.490s\r\n", OrEmpty(text)); }

std::string PlainTraceLine(const char* text) { return std::string(OrEmpty(text)) + "\r\n"; }

std::string PlacedTraceLine(const char* source, int32_t line, const char* text) {
  return TimeStamp() + StringPrintf(": %.190s", OrEmpty(text)) + PlaceAndLineEnd(source, line);
}

std::string BannerLines() { return DateStamp() + " -- Orvanex Log File --\r\n\r\n"; }

std::string RetriesNote(int32_t retries) {
  return StringPrintf("\r\n\r\n** %d ZR_OPEN Retries Were Required **\r\n\r\n", retries);
}

std::string LostWritesNote(int32_t lost_writes) {
  return StringPrintf("\r\n\r\n** The previous %d logging attempts were thwarted by 'OpenErrorLog' failures **\r\n\r\n",
                      lost_writes);
}

}  // namespace zrbond
