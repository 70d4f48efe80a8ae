#include "connector_host/settings.h"

#include <algorithm>
#include <sstream>

#include "platform/file.h"
#include "runtime/files/files.h"
#include "runtime/log/logging.h"
#include "shared_memory.h"

namespace zrbond::standin {
namespace {

constexpr char kOptionsExtension[] = ".options";

constexpr LogSource kLog("zrsdk");

}  // namespace

OptionValues DefaultOptions() {
  OptionValues options;
  for (const OptionChoices& option : kSectionOptions) options.emplace(option.name, option.values.front());
  return options;
}

bool SetOption(OptionValues& options, std::string_view name, std::string_view value) {
  for (const OptionChoices& option : kSectionOptions) {
    if (option.name != name || std::count(option.values.begin(), option.values.end(), value) == 0) continue;
    options[std::string(name)] = value;
    return true;
  }
  return false;
}

std::optional<OptionValues> ParseOptions(std::string_view text) {
  OptionValues options = DefaultOptions();
  for (const std::string& line : NonEmptyLines(std::string(text))) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || !SetOption(options, line.substr(0, equals), line.substr(equals + 1))) {
      return std::nullopt;
    }
  }
  return options;
}

std::string FormatOptions(const OptionValues& options) {
  std::string text;
  for (const auto& [name, value] : options) text += name + '=' + value + '\n';
  return text;
}

std::optional<OptionValues> LoadOptions(const Session& session, const SectionRecord& section) {
  std::string text;
  const platform::Error error = platform::ReadWholeFile(session.PathOf(section, kOptionsExtension), &text);
  if (error != platform::Error::kOk && !platform::IsNotFound(error)) return std::nullopt;
  return ParseOptions(text);
}

bool SaveOptions(const Session& session, const SectionRecord& section, const OptionValues& options) {
  return WriteDataFile(session, session.PathOf(section, kOptionsExtension), FormatOptions(options));
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// As a whole, so that a crash or a full disk leaves the earlier settings as they were.
bool WriteDataFile(const Session& session, const std::string& path, std::string_view text) {
  return !IsFailure(ZRUTCreateDirectoryPath(session.data_folder.c_str())) &&
         platform::WriteWholeFile(path, text) == platform::Error::kOk;
}

int32_t ReportError(ReportedError* error, Result result, const std::string& text) {
  kLog.ErrorS(text, result);  // as well as to the caller, which may not show it to anyone
  error->text_handle = AllocateGlobalCopy(TextBytes({text.c_str(), text.size() + 1}));
  error->text = static_cast<char*>(platform::LockGlobal(error->text_handle));
  error->result = result;
  return kConnectorReportedError;
}

}  // namespace zrbond::standin
