#include "platform/posix/profile_text.h"

#include <algorithm>

#include "platform/text.h"

namespace zrbond::platform::posix {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const size_t start = text.find_first_not_of(kBlanks);
  return start == kNowhere ? std::string_view() : text.substr(start, text.find_last_not_of(kBlanks) + 1 - start);
}

std::optional<std::string_view> HeadingOf(std::string_view line) {
  line = Trim(line);
  const size_t end = line.rfind(']');
  if (!line.starts_with('[') || end == kNowhere) return std::nullopt;
  return Trim(line.substr(1, end - 1));
}

struct Setting {
  std::string_view key;
  std::string_view value;
};

// The key and value that a line sets, if it sets one.
std::optional<Setting> SettingOn(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == kNowhere || Trim(line).starts_with(';') || HeadingOf(line)) return std::nullopt;
  return Setting{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// The value on a line, if that line sets `key`.
std::optional<std::string_view> ValueOn(std::string_view line, std::string_view key) {
  const std::optional<Setting> setting = SettingOn(line);
  if (!setting || !EqualsIgnoreCase(setting->key, Trim(key))) return std::nullopt;
  return setting->value;
}

bool IsNamed(const std::optional<std::string>& name, std::string_view wanted) {
  return name && EqualsIgnoreCase(*name, Trim(wanted));
}

}  // namespace

ProfileText::ProfileText(std::string_view text) : sections_(1) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (const auto heading = HeadingOf(line)) sections_.push_back({std::string(*heading), {}});
    sections_.back().lines.emplace_back(line);
  }
}

std::string ProfileText::Text(std::string_view line_end) const {
  std::string text;
  for (const Section& section : sections_) {
    for (const std::string& line : section.lines) text.append(line).append(line_end);
  }
  return text;
}

std::vector<std::string> ProfileText::Sections() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) {
    if (section.name) names.push_back(*section.name);
  }
  return names;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
  for (const Section& candidate : sections_) {
    if (!IsNamed(candidate.name, section)) continue;
    for (const std::string& line : candidate.lines) {
      if (const auto value = ValueOn(line, key)) return std::string(*value);
    }
  }
  return std::nullopt;
}

void ProfileText::ForEachValue(
    const std::function<void(std::string_view section, std::string_view key, std::string_view value)>& visit) const {
  for (const Section& section : sections_) {
    if (!section.name) continue;
    for (const std::string& line : section.lines) {
      if (const std::optional<Setting> setting = SettingOn(line)) visit(*section.name, setting->key, setting->value);
    }
  }
}

void ProfileText::AddSection(std::string_view section) { FindOrAdd(section); }

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string>& lines = FindOrAdd(section).lines;
  for (std::string& line : lines) {
    if (!ValueOn(line, key)) continue;
    line.replace(line.find('=') + 1, kNowhere, value);
    return;
  }
  // Blank lines stay between this section and the next.
  const auto last_text =
      std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return !Trim(line).empty(); });
  lines.insert(last_text.base(), std::string(Trim(key)).append("=").append(value));
}

void ProfileText::RemoveSections(const std::function<bool(std::string_view)>& is_unwanted) {
  std::erase_if(sections_, [&](const Section& section) { return section.name && is_unwanted(*section.name); });
}

ProfileText::Section& ProfileText::FindOrAdd(std::string_view section) {
  for (Section& candidate : sections_) {
    if (IsNamed(candidate.name, section)) return candidate;
  }
  const std::string name(Trim(section));
  return sections_.emplace_back(Section{name, {'[' + name + ']'}});
}

}  // namespace zrbond::platform::posix
