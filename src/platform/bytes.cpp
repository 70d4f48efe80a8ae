/*
 * Shortens UTF-8 text to a byte limit, looking back from the first dropped byte for the start of a
 * split character.
 */
#include "platform/bytes.h"

namespace zrbond {

std::string_view CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  constexpr size_t kMaxTrailBytes = 3;
  constexpr int kTrailMark = 0x80;
  constexpr int kLeadMark = 0xC0;
  const auto mark = [&](size_t at) { return static_cast<uint8_t>(text[at]) & kLeadMark; };
  size_t end = limit;
  while (end > 0 && limit - end < kMaxTrailBytes && mark(end) == kTrailMark) --end;
  // With no lead byte in reach, the cut stays at the limit.
  return text.substr(0, mark(end) == kLeadMark ? end : limit);
}

}  // namespace zrbond
