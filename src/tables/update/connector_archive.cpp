#include "tables/update/connector_archive.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "tables/table_errors.h"
#include "tables/update/installed_connectors.h"

namespace zrbond {
namespace {

constexpr std::u16string_view kArchiveExtension = u"caf";

// The text up to the next blank, which goes with it.
std::string_view TakeWord(std::string_view* text) {
  const std::string_view word = text->substr(0, text->find(' '));
  text->remove_prefix(std::min(word.size() + 1, text->size()));
  return word;
}

// Both paths may hold blanks, so they can only be told apart by knowing the first.
struct ArchiveEntry {
  explicit ArchiveEntry(std::string_view line) : stamp(TakeWord(&line)), class_text(TakeWord(&line)), paths(line) {}

  std::string_view stamp;
  std::string_view class_text;
  std::string_view paths;
};

// The time and size of the file to watch; none when it does not open.
std::optional<std::string> ReadStamp(std::string_view server_path, std::string_view tracked_file) {
  platform::File file;
  platform::FileTime time = 0;
  int64_t size = 0;
  const std::string_view path = tracked_file.empty() ? server_path : tracked_file;
  if (file.Open(path, platform::OpenMode::kRead, platform::Sharing::kReadWrite) != platform::Error::kOk ||
      file.WriteTime(&time) != platform::Error::kOk || file.Size(&size) != platform::Error::kOk) {
    return std::nullopt;
  }
  return std::to_string(time) + std::to_string(size);
}

std::string MakeLine(const std::string& stamp, std::string_view class_text, const std::string& server_path,
                     std::string_view tracked_file) {
  return stamp + ' ' + platform::UpperCase(class_text) + ' ' + server_path + ' ' + std::string(tracked_file);
}

}  // namespace

std::optional<std::string> MakeArchiveName(std::string_view tables_path) {
  std::u16string name = platform::Utf8ToUtf16(tables_path);
  if (name.size() <= kArchiveExtension.size()) return std::nullopt;
  name.replace(name.size() - kArchiveExtension.size(), kArchiveExtension.size(), kArchiveExtension);
  return platform::Utf16ToUtf8(name);
}

void ConnectorArchive::Read(const std::string& path) {
  kept_lines_.clear();
  new_entries_.clear();
  std::string text;
  if (platform::ReadWholeFile(path, &text) != platform::Error::kOk) return;
  std::erase(text, '\r');
  // A last line without its end was cut short, and is dropped.
  for (size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    kept_lines_.push_back(text.substr(start, end - start));
  }
}

platform::Error ConnectorArchive::Write(const std::string& path) const {
  std::string text;
  for (const std::string& line : kept_lines_) text += line + "\r\n";
  for (const std::string& line : new_entries_) text += line + "\r\n";
  return platform::WriteWholeFile(path, text);
}

bool ConnectorArchive::Contains(std::string_view class_text) const { return FindLine(class_text) != kept_lines_.end(); }

ConnectorArchive::Check ConnectorArchive::CheckEntry(std::string_view class_text) {
  const auto line = FindLine(class_text);
  if (line == kept_lines_.end()) return Check::kChanged;
  std::string server_path;
  if (ReadServerPath(class_text, &server_path) != platform::Error::kOk) return Check::kNotRegistered;

  const ArchiveEntry entry(*line);
  const bool same_server = entry.paths.starts_with(server_path + ' ');
  const size_t last_blank = same_server ? server_path.size() : entry.paths.rfind(' ');
  const std::string_view tracked_file = last_blank == std::string::npos ? "" : entry.paths.substr(last_blank + 1);
  const std::optional<std::string> stamp = ReadStamp(server_path, tracked_file);
  if (!stamp) return Check::kChanged;
  if (same_server && *stamp == entry.stamp) return Check::kUnchanged;

  std::string current_line = MakeLine(*stamp, class_text, server_path, tracked_file);
  kept_lines_.erase(line);
  kept_lines_.push_back(std::move(current_line));
  return Check::kChanged;
}

TableError ConnectorArchive::AddEntry(std::string_view tracked_file, std::string_view class_text) {
  std::string server_path;
  // A server key that does not open hands up the registry's own number.
  if (const platform::Error error = ReadServerPath(class_text, &server_path); error != platform::Error::kOk) {
    return TableErrorFromPlatform(error);
  }
  const std::optional<std::string> stamp = ReadStamp(server_path, tracked_file);
  if (!stamp) return kTableNotOpened;
  new_entries_.push_back(MakeLine(*stamp, class_text, server_path, tracked_file));
  return kTableOk;
}

void ConnectorArchive::RemoveLine(std::string_view class_text) {
  if (const auto line = FindLine(class_text); line != kept_lines_.end()) kept_lines_.erase(line);
}

std::vector<std::string>::const_iterator ConnectorArchive::FindLine(std::string_view class_text) const {
  return std::ranges::find_if(kept_lines_, [&](const std::string& line) {
    return platform::EqualsIgnoreCase(ArchiveEntry(line).class_text, class_text);
  });
}

}  // namespace zrbond
