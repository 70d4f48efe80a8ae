// Putting the names of a string list back into its RC2 body.
#include <algorithm>
#include <cstdio>

#include "platform/file.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/table_converter.h"
#include "tables/table_errors.h"

namespace zrbond {
namespace split_form {
namespace {

constexpr std::string_view kKeyStart = "LOCALIZED_";
constexpr std::string_view kDoubledQuote = "\"\"";
constexpr std::string_view kIgnoredName = "@IGNORE_LOCAL@";
// The attributes of a field whose name is not to be translated.
constexpr std::string_view kIgnoredFieldAttributes = "0X1200000";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr size_t kLongSectionName = 25;
constexpr size_t kLongName = 30;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The rest of a field line, from the comma after its name, with the attributes of an ignored field.
std::string WithIgnoredAttributes(std::string_view rest) {
  const size_t value = rest.find(",0X");
  if (value == std::string_view::npos) return std::string(rest);
  size_t end = value + 3;
  while (end < rest.size() && IsHexDigit(rest[end])) ++end;
  return std::string(rest.substr(0, value + 1)) + std::string(kIgnoredFieldAttributes) + std::string(rest.substr(end));
}

void WarnIfLong(std::string_view key, std::string_view name, std::string_view line) {
  const bool is_long = (key.find("SECTION") != std::string_view::npos && name.size() > kLongSectionName) ||
                       (key.find("SYSTEM") != std::string_view::npos && name.size() > kLongName) ||
                       (key.find("FIELD") != std::string_view::npos && name.size() > kLongName);
  if (!is_long) return;
  const char* kind = key.find("SECTION") != std::string_view::npos  ? "SECTION"
                     : key.find("SYSTEM") != std::string_view::npos ? "SYSTEM"
                                                                    : "FIELD";
  std::fprintf(stderr, "WARNING %s LENGTH: %s", kind, std::string(line).c_str());
}

}  // namespace

void Combiner::ReadStrings(std::string_view string_list) {
  while (!string_list.empty()) {
    const size_t end = std::min(string_list.find('\n'), string_list.size() - 1) + 1;
    const std::string_view line = string_list.substr(0, end);
    string_list.remove_prefix(end);

    const size_t key_start = line.find_first_not_of(kBlanks);
    const size_t open = line.find('"');
    if (key_start == std::string_view::npos || open == std::string_view::npos) {
      std::fprintf(stderr, "Found unexpected characters in ReadResourceFile; assuming end-of-file.\n");
      return;
    }
    const std::string_view key = line.substr(key_start, line.find_first_of(kBlanks, key_start) - key_start);
    const std::string_view quoted = line.substr(open + 1);
    const std::string_view name = quoted.substr(0, quoted.find_first_of("\"\r\n"));
    if (name.empty()) {
      std::fprintf(stderr, "WARNING: %s", std::string(line).c_str());
      continue;
    }
    names_.emplace(key, name);
    WarnIfLong(key, name, line);
  }
}

std::string Combiner::Combine(std::string_view line) const {
  const std::string_view record = line.substr(std::min<size_t>(1, line.size()));
  const bool is_field = record.starts_with("FIELD=");
  if (!is_field && !record.starts_with("SYSTEM=") && !record.starts_with("SECTION=")) return std::string(line);

  const size_t key_start = line.find(kKeyStart);
  const size_t comma = key_start == std::string_view::npos ? key_start : line.find(',', key_start);
  if (comma == std::string_view::npos) return std::string(line);
  const size_t key_end = std::min(comma, line.find('"', key_start));
  const auto entry = names_.find(std::string(line.substr(key_start, key_end - key_start)));
  if (entry == names_.end()) return std::string(line);

  const bool is_quoted = key_start >= 2 && line.substr(key_start - 2, 2) == kDoubledQuote;
  std::string combined(line.substr(0, is_quoted ? key_start - 2 : key_start));
  combined.append(kDoubledQuote).append(entry->second).append(kDoubledQuote);
  const std::string_view rest = line.substr(comma);
  combined += is_field && entry->second == kIgnoredName ? WithIgnoredAttributes(rest) : std::string(rest);
  return combined;
}

}  // namespace split_form

namespace {

// The bytes of one file of the pair. Whether it could have been written to is all that opening it for that tells.
bool ReadPairFile(const std::string& path, const TableLogFn& log, std::string* bytes, bool* read_only) {
  platform::File file;
  *read_only = false;
  if (file.Open(path, platform::OpenMode::kReadWrite) != platform::Error::kOk) {
    Report(log, kTableLogField, " Could not open " + path + " for read/write.");
    if (file.Open(path, platform::OpenMode::kRead) != platform::Error::kOk) {
      std::fprintf(stderr, "Error opening %s file for read-only.\n", path.c_str());
      return false;
    }
    *read_only = true;
    Report(log, kTableLogField, " File " + path + " is read-only.");
  }
  return file.ReadToEnd(bytes) == platform::Error::kOk;
}

}  // namespace

TableError CombineZtr(const std::string& string_list_path, const TableLogFn& log,
                      platform::TemporaryFile* tables_file) {
  if (tables_file->Create("ztb", ".ztb") != platform::Error::kOk) return kSplitFormFailed;
  const std::string body_path = SplitBodyPath(string_list_path);
  platform::TemporaryFile script;
  if (script.Create("TXT") != platform::Error::kOk) {
    std::fprintf(stderr, "Error : GetTempFileName()\n");
    return kSplitFormFailed;
  }

  std::string body;
  std::string string_list;
  bool body_read_only = false;
  bool list_read_only = false;
  if (!ReadPairFile(body_path, log, &body, &body_read_only) ||
      !ReadPairFile(string_list_path, log, &string_list, &list_read_only)) {
    return kSplitFormFailed;
  }

  split_form::Combiner combiner;
  combiner.ReadStrings(string_list);
  std::string combined;
  for (std::string_view rest = body; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
    combined += combiner.Combine(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  if (platform::WriteWholeFile(script.path(), combined) != platform::Error::kOk) {
    std::fprintf(stderr, "Error opening %s file.\n", script.path().c_str());
    return kSplitFormFailed;
  }
  const std::string no_name;
  if (!ConvertTable(script.path(), tables_file->path(), TableFileType::kResourceScript4, TableFileType::kBinary5,
                    &no_name, log)) {
    std::fprintf(stderr, "Error converting from %s to %s.\n", script.path().c_str(), tables_file->path().c_str());
    return kSplitFormFailed;
  }
  return body_read_only || list_read_only ? kSplitFormReadOnly : kTableOk;
}

}  // namespace zrbond
