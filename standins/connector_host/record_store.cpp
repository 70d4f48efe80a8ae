#include "connector_host/record_store.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace zrbond::standin {
namespace {

constexpr std::string_view kSeparator = ": ";

std::string Unescape(std::string_view text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      value.push_back(text[++i] == 'n' ? '\n' : '\\');
    } else {
      value.push_back(text[i]);
    }
  }
  return value;
}

std::string Escape(std::string_view value) {
  std::string text;
  for (const char c : value) {
    if (c == '\r') continue;
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\\') {
      text += "\\\\";
    } else {
      text.push_back(c);
    }
  }
  return text;
}

uint64_t NumberOf(std::string_view id) {
  uint64_t number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  return error == std::errc() && end == id.data() + id.size() ? number : 0;
}

const std::string* IdOf(const StoreRecord& record) {
  for (const auto& [name, value] : record) {
    if (name == kRecordIdName && !value.empty()) return &value;
  }
  return nullptr;
}

}  // namespace

std::optional<StoreText> ParseStoreText(std::string_view text, const std::set<std::string, std::less<>>& names,
                                        std::string_view file, uint64_t highest_given, StoreTextError* error) {
  StoreText store;
  StoreRecord record;
  const auto fail = [&](size_t line_number, const std::string& what) {
    error->message = std::string(file) + ":" + std::to_string(line_number) + ": " + what;
    return std::nullopt;
  };
  const auto end_record = [&] {
    if (!record.empty()) store.records.push_back(std::move(record));
    record.clear();
  };

  // Records pair up by their identifiers, so a record copied with its identifier would take another's place.
  std::map<std::string, size_t, std::less<>> id_lines;
  size_t line_number = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      end_record();
      continue;
    }
    if (line.starts_with('#')) continue;
    const size_t separator = line.find(kSeparator.front());
    if (separator == std::string_view::npos) return fail(line_number, "a line must be \"Field Name: value\"");
    const std::string_view name = line.substr(0, separator);
    std::string_view value = line.substr(separator + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    if (!names.contains(name)) return fail(line_number, "there is no field \"" + std::string(name) + "\"");
    const bool is_repeated = std::ranges::any_of(record, [&](const auto& field) { return field.first == name; });
    if (is_repeated) return fail(line_number, "the record has \"" + std::string(name) + "\" twice");
    if (name == kRecordIdName && !value.empty()) {
      const auto [first, is_new] = id_lines.try_emplace(std::string(value), line_number);
      if (!is_new) {
        return fail(line_number, "the record on line " + std::to_string(first->second) + " has the " +
                                     std::string(kRecordIdName) + " " + std::string(value) + " as well");
      }
    }
    record.emplace_back(name, Unescape(value));
  }
  end_record();

  uint64_t highest = std::max(highest_given, HighestIdentifier(store.records));
  for (StoreRecord& stored : store.records) {
    if (IdOf(stored)) continue;
    std::erase_if(stored, [](const auto& field) { return field.first == kRecordIdName; });
    stored.insert(stored.begin(), {kRecordIdName, std::to_string(++highest)});
    store.identifiers_added = true;
  }
  return store;
}

uint64_t HighestIdentifier(const std::vector<StoreRecord>& records) {
  uint64_t highest = 0;
  for (const StoreRecord& record : records) {
    if (const std::string* id = IdOf(record)) highest = std::max(highest, NumberOf(*id));
  }
  return highest;
}

std::string FormatStoreText(const std::vector<StoreRecord>& records) {
  std::string text;
  for (const StoreRecord& record : records) {
    if (!text.empty()) text += '\n';
    for (const auto& [name, value] : record) {
      if (value.empty()) continue;
      text += name;
      text += kSeparator;
      text += Escape(value);
      text += '\n';
    }
  }
  return text;
}

}  // namespace zrbond::standin
