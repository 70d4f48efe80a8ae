// The options of a connector's section, and what else the entry points for users, options and checks share.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connector_host/session.h"

namespace zrbond::standin {

struct OptionChoices {
  std::string_view name;
  std::array<std::string_view, 2> values;  // the first is the default
};

// Every section has these.
inline constexpr std::array<OptionChoices, 2> kSectionOptions = {{
    {"View", {"List", "Cards"}},
    {"Sort order", {"Ascending", "Descending"}},
}};

// A value for each of kSectionOptions, by name.
using OptionValues = std::map<std::string, std::string, std::less<>>;

OptionValues DefaultOptions();

// False, with nothing changed, unless there is such an option and the value is one of its choices.
bool SetOption(OptionValues& options, std::string_view name, std::string_view value);

// The text of an options file: one "name=value" to a line. Nothing when a line is not a choice of an option.
std::optional<OptionValues> ParseOptions(std::string_view text);
std::string FormatOptions(const OptionValues& options);

// The defaults while the section has no options file; nothing when that cannot be read or parsed.
std::optional<OptionValues> LoadOptions(const Session& session, const SectionRecord& section);
bool SaveOptions(const Session& session, const SectionRecord& section, const OptionValues& options);

// The lines of a text that are not empty, without their line ends.
std::vector<std::string> NonEmptyLines(const std::string& text);

// Writes a file in the connector's data folder, which it makes when that is missing.
bool WriteDataFile(const Session& session, const std::string& path, std::string_view text);

// Fills in `error`, writes its text to the log, and gives the answer that goes with it.
int32_t ReportError(ReportedError* error, Result result, const std::string& text);

}  // namespace zrbond::standin
