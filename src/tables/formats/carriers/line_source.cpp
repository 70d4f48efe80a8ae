#include "tables/formats/carriers/line_source.h"

#include <utility>

#include "platform/text.h"

namespace zrbond {
namespace {

bool IsSkipped(std::string_view line) {
  constexpr std::string_view kSkippedStarts = "#; \r\n";
  return line.empty() || kSkippedStarts.find(line.front()) != std::string_view::npos;
}

// A key may be shortened to any leading part; connectors' tables may rely on that. Only SYSTEM never stands for one of
// the optional SYSTEMEX lines: there it is the start of the next system.
bool Answers(std::string_view line_key, std::string_view key) {
  if (platform::EqualsIgnoreCase(line_key, "SYSTEM")) return key == "SYSTEM";
  return platform::EqualsIgnoreCase(line_key, key.substr(0, line_key.size()));
}

}  // namespace

std::optional<std::string> TableLineSource::Take(std::string_view key) {
  if (!pending_) pending_ = ReadRecordLine();
  if (!pending_) return std::nullopt;
  const size_t equals = pending_->find('=');
  if (equals == std::string::npos || !Answers(std::string_view(*pending_).substr(0, equals), key)) return std::nullopt;
  return std::exchange(pending_, std::nullopt)->substr(equals + 1);
}

std::optional<std::string> TableLineSource::ReadRecordLine() {
  while (const std::optional<std::string> line = ReadLine()) {
    if (!IsSkipped(*line)) return line->substr(0, line->find('\r'));
  }
  return std::nullopt;
}

}  // namespace zrbond
