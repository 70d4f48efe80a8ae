// Splitting the names out of an RC2 body.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/file.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/table_converter.h"
#include "tables/table_errors.h"
#include "tables/text_utilities.h"

namespace zrbond {
namespace split_form {
namespace {

constexpr size_t kKeyColumn = 60;
constexpr size_t kLongSystemName = 30;
constexpr size_t kLongSectionName = 25;
constexpr size_t kLongFieldName = 30;
constexpr std::string_view kDoubledQuote = "\"\"";
constexpr std::string_view kTokenEnds = " \t\r\n\",\\";

constexpr std::string_view kSectionTypeNames[] = {"APPT",   "DB",      "DOCUMENT", "PHONE",  "TODO",
                                                  "GROUPS", "OUTLINE", "EMAIL",    "SPREAD", "EXPENSE"};

std::string SectionTypeName(std::string_view type) {
  const int32_t number = TextToInt(type);
  if (number >= 0 && number < static_cast<int32_t>(std::size(kSectionTypeNames))) {
    return std::string(kSectionTypeNames[number]);
  }
  return std::to_string(number);  // a custom type
}

// A name in doubled quotes, as a quoted value of table text stands in RC2, followed by a comma. A name that holds a
// quote of its own does not count, since where it ends cannot be told.
struct QuotedName {
  size_t open;   // of the opening quotes
  size_t after;  // the comma after the closing quotes
  std::string_view text;
};

std::optional<QuotedName> FindQuotedName(std::string_view line, size_t from) {
  const size_t open = line.find(kDoubledQuote, from);
  if (open == std::string_view::npos) return std::nullopt;
  const size_t start = open + kDoubledQuote.size();
  const size_t close = line.find('"', start);
  if (close == std::string_view::npos || line.substr(close, 3) != "\"\",") return std::nullopt;
  return QuotedName{.open = open, .after = close + kDoubledQuote.size(), .text = line.substr(start, close - start)};
}

// The text between the separator at `from` and the next.
std::string_view Between(std::string_view line, size_t from, char separator) {
  if (from == std::string_view::npos) return {};
  const size_t end = line.find(separator, from + 1);
  return end == std::string_view::npos ? std::string_view() : line.substr(from + 1, end - from - 1);
}

std::string_view FirstToken(std::string_view value) {
  const size_t start = std::min(value.find_first_not_of(" \t"), value.size());
  value.remove_prefix(start);
  return value.substr(0, value.find_first_of(kTokenEnds));
}

std::string Replaced(std::string_view line, const QuotedName& name, std::string_view key) {
  return std::string(line.substr(0, name.open)) + std::string(kDoubledQuote) + std::string(key) +
         std::string(kDoubledQuote) + std::string(line.substr(name.after));
}

void WarnIfLong(const char* kind, std::string_view name, size_t limit, const std::string& key) {
  if (name.size() > limit) {
    std::fprintf(stderr, "WARNING %s LENGTH: %s %s\n", kind, key.c_str(), std::string(name).c_str());
  }
}

// Field keys are identifiers: upper case, and "_" for anything else than a letter or digit.
std::string AsIdentifier(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool is_kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!is_kept) c = '_';
  }
  return key;
}

}  // namespace

bool Separator::Claim(const std::string& key, std::string_view name, std::string* string_list) {
  if (const auto taken = names_.find(key); taken != names_.end()) return taken->second == name;
  names_.emplace(key, name);
  std::string padded = key;
  if (padded.size() < kKeyColumn) padded.resize(kKeyColumn, ' ');
  string_list->append("    ").append(padded).append(" \"").append(name).append("\"\r\n");
  return true;
}

std::string Separator::SeparateSystem(std::string_view line, std::string* string_list) {
  const std::string_view id = Between(line, line.find('='), ',');
  const std::optional<QuotedName> name = FindQuotedName(line, 1);
  if (!id.empty()) system_id_ = id;
  if (id.empty() || !name || name->text.empty()) return std::string(line);
  const std::string key = "LOCALIZED_SYSTEM_NAME_" + std::string(id);
  if (!Claim(key, name->text, string_list)) return std::string(line);
  WarnIfLong("SYSTEM", name->text, kLongSystemName, key);
  return Replaced(line, *name, key);
}

std::string Separator::SeparateSection(std::string_view line, std::string* string_list) {
  const size_t first_comma = line.find(',');
  section_id_ = Between(line, line.find('='), ',');
  section_type_ = Between(line, first_comma, ',');
  const std::optional<QuotedName> name = FindQuotedName(line, 1);
  if (!name || name->text.empty()) return std::string(line);
  const std::string key =
      "LOCALIZED_" + system_id_ + "_SECTION_NAME_" + SectionTypeName(section_type_) + "_" + section_id_;
  if (!Claim(key, name->text, string_list)) return std::string(line);
  WarnIfLong("SECTION", name->text, kLongSectionName, key);
  return Replaced(line, *name, key);
}

std::string Separator::SeparateField(std::string_view line, std::string* string_list) {
  const size_t first = line.find(',');
  const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
  const size_t third = second == std::string_view::npos ? second : line.find(',', second + 1);
  const std::optional<QuotedName> label = FindQuotedName(line, first);
  const std::optional<QuotedName> name = label ? FindQuotedName(line, label->after) : std::nullopt;
  const std::string_view item = Between(line, third, ',');
  // Both names must be the values between the first three commas.
  const bool is_whole = label && name && label->open == first + 1 && label->after == second &&
                        name->open == second + 1 && name->after == third;
  if (!is_whole || label->text.empty() || name->text.empty() || item.empty() || label->text.starts_with('_') ||
      name->text.starts_with('_')) {
    return std::string(line);
  }
  const std::string key = AsIdentifier("LOCALIZED_" + system_id_ + "_" + SectionTypeName(section_type_) + "_" +
                                       section_id_ + "_" + std::string(label->text) + std::string(item) + "_FLD_NAME");
  if (!Claim(key, name->text, string_list)) return std::string(line);
  WarnIfLong("FIELD", name->text, kLongFieldName, key);
  return Replaced(line, *name, key);
}

std::string Separator::Separate(std::string_view line, std::string* string_list) {
  const std::string_view record = line.substr(std::min<size_t>(1, line.size()));  // after the opening quote
  if (record.starts_with("SYSTEM=")) return SeparateSystem(line, string_list);
  if (record.starts_with("SECTION=")) return SeparateSection(line, string_list);
  if (record.starts_with("FIELD=")) return SeparateField(line, string_list);
  const std::string_view value = record.substr(std::min(record.find('=') + 1, record.size()));
  if (record.starts_with("APP=")) system_id_ = FirstToken(value);
  if (record.starts_with("SECID=")) section_id_ = FirstToken(value);
  if (record.starts_with("SECTYPE=")) section_type_ = FirstToken(value);
  return std::string(line);
}

}  // namespace split_form

TableError SplitZtr(int version, const std::string& source, const std::string& string_list_path,
                    const std::string* table_name) {
  const std::string body_path = SplitBodyPath(string_list_path);
  platform::TemporaryFile script;
  if (script.Create("TXT") != platform::Error::kOk) {
    std::fprintf(stderr, "Error : GetTempFileName()\n");
    return kSplitFormFailed;
  }
  const TableFileType script_type = version > 3 ? TableFileType::kResourceScript4 : TableFileType::kResourceScript3;
  const std::string no_name;
  if (!ConvertTable(source, script.path(), TableFileType::kBinary5, script_type, version > 3 ? table_name : &no_name)) {
    std::fprintf(stderr, "Error converting from %s to %s.\n", source.c_str(), script.path().c_str());
    return kSplitFormFailed;
  }
  std::string text;
  if (platform::ReadWholeFile(script.path(), &text) != platform::Error::kOk) {
    std::fprintf(stderr, "Error opening %s file.\n", script.path().c_str());
    return kSplitFormFailed;
  }

  split_form::Separator separator;
  std::string body;
  std::string string_list;
  for (std::string_view rest = text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
    body += separator.Separate(rest.substr(0, end), &string_list);
    rest.remove_prefix(end);
  }
  for (const auto& [path, bytes] : {std::pair(body_path, &body), std::pair(string_list_path, &string_list)}) {
    if (platform::WriteWholeFile(path, *bytes) != platform::Error::kOk) {
      std::fprintf(stderr, "Error opening %s file.\n", path.c_str());
      return kSplitFormFailed;
    }
  }
  return kTableOk;
}

}  // namespace zrbond
