// The entry points that read, set and check the options of a connector's sections.
#include <algorithm>
#include <span>

#include "connector_host/settings.h"
#include "peers/connector_settings.h"
#include "platform/text.h"
#include "shared_memory.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

// The one value that ZROptions knows, and its answer to any other.
constexpr uint32_t kResetOptions = 0;
constexpr int32_t kUnknownOptionsValue = 4261;

std::string AboutOptionsOf(const SectionRecord& section, std::string_view problem) {
  return "The options of " + std::string(FixedText(section.Name)) + ' ' + std::string(problem);
}

// Runs `body` on the stored options of the section.
template <typename Body>
int32_t WithOptions(const Session& session, int32_t type, int32_t subtype, ReportedError* error, Body&& body) {
  const SectionRecord* const section = FindSection(session.system, type, subtype);
  if (!section) return kConnectorRequestFailed;
  std::optional<OptionValues> options = LoadOptions(session, *section);
  if (!options) return ReportError(error, SE_E_FILE_ACCESS, AboutOptionsOf(*section, "cannot be read."));
  return body(*options);
}

template <typename Body>
int32_t WithOptions(const Session& session, OptionRequestHead& head, Body&& body) {
  return WithOptions(session, head.section_type, head.section_sub_type, &head.error, body);
}

int32_t Store(const Session& session, int32_t type, int32_t subtype, const OptionValues& options,
              ReportedError* error) {
  const SectionRecord* const section = FindSection(session.system, type, subtype);
  if (!section) return kConnectorRequestFailed;
  if (SaveOptions(session, *section, options)) return 0;
  return ReportError(error, SE_E_FILE_ACCESS, AboutOptionsOf(*section, "cannot be written."));
}

ConnectorOption Describe(uint32_t id, const OptionChoices& option, std::string_view value) {
  const auto selected = std::find(option.values.begin(), option.values.end(), value) - option.values.begin();
  ConnectorOption entry{.id = id,
                        .name = AllocateText(platform::AllocateTask, option.name),
                        .values = AllocateArray<char*>(platform::AllocateTask, option.values.size()),
                        .selected = static_cast<uint32_t>(selected)};
  for (const std::string_view choice : option.values) {
    entry.values[entry.value_count++] = AllocateText(platform::AllocateTask, choice);
  }
  return entry;
}

int32_t ListOptions(const OptionValues& options, OptionListRequest* request) {
  request->options = AllocateArray<ConnectorOption>(platform::AllocateTask, kSectionOptions.size());
  for (const OptionChoices& option : kSectionOptions) {
    const int32_t position = request->count++;
    request->options[position] = Describe(position, option, options.find(option.name)->second);
  }
  return 0;
}

int32_t GetOrSetByName(const Session& session, OptionValues& options, NamedOptionRequest* request, uint32_t action) {
  OptionRequestHead& head = request->head;
  const std::string name = platform::Utf16ToUtf8(static_cast<const Char*>(request->name));
  if (!options.contains(name)) return ReportError(&head.error, SE_E_NOT_FOUND, "There is no option \"" + name + "\".");
  if (action == kGetConnectorOptions) {
    request->value = AllocateText(platform::AllocateTask, options[name]);
    return 0;
  }
  if (!SetOption(options, name, request->value)) return ReportError(&head.error, E_INVALIDARG, "No such choice.");
  return Store(session, head.section_type, head.section_sub_type, options, &head.error);
}

int32_t GetAll(const OptionValues& options, AllOptionsRequest* request) {
  const std::string text = FormatOptions(options);
  const int32_t room = request->size;
  request->size = static_cast<int32_t>(text.size());
  if (room < request->size) return kConnectorBufferTooSmall;
  text.copy(static_cast<char*>(request->data), text.size());
  return 0;
}

int32_t SetAll(const Session& session, AllOptionsRequest* request) {
  OptionRequestHead& head = request->head;
  if (request->size < 0) return kConnectorRequestFailed;
  const std::optional<OptionValues> options =
      ParseOptions({static_cast<const char*>(request->data), static_cast<size_t>(request->size)});
  if (!options) return ReportError(&head.error, E_INVALIDARG, "These are no options of this connector.");
  return Store(session, head.section_type, head.section_sub_type, *options, &head.error);
}

// Tells the host which section is being checked, which lets it cancel.
int32_t CheckSection(const Session& session, SectionRequest* request, uint16_t type, uint16_t subtype) {
  if (Failed(request->caller.callback(type, subtype, 0, 0, request->caller.engine))) return kConnectorCancelled;
  return WithOptions(session, type, subtype, &request->error, [](const OptionValues&) { return 0; });
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZROptions(OptionsRequest* request) {
  return WithSession(request->session, [&](const Session& session) {
    if (request->value != kResetOptions) return kUnknownOptionsValue;
    return Store(session, request->first, request->second, DefaultOptions(), &request->error);
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryConnectorOptions(OptionListRequest* request) {
  return WithSession(request->head.caller.session, [&](const Session& session) {
    return WithOptions(session, request->head, [&](OptionValues& options) { return ListOptions(options, request); });
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRGetSetConnectorOptionByName(NamedOptionRequest* request, uint32_t action) {
  if (!request->name) return kConnectorRequestFailed;
  return WithSession(request->head.caller.session, [&](const Session& session) {
    return WithOptions(session, request->head,
                       [&](OptionValues& options) { return GetOrSetByName(session, options, request, action); });
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRGetSetAllConnectorOptions(AllOptionsRequest* request, uint32_t action) {
  return WithSession(request->head.caller.session, [&](const Session& session) {
    if (action == kSetConnectorOptions) return SetAll(session, request);
    return WithOptions(session, request->head, [&](OptionValues& options) { return GetAll(options, request); });
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRValidSectionToConfigure(SectionRequest* request) {
  return WithSession(request->caller.session, [&](const Session& session) {
    return FindSection(session.system, request->section_type, request->section_sub_type) ? 0 : kConnectorRequestFailed;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRValidateSectionConfiguration(SectionRequest* request) {
  return WithSession(request->caller.session, [&](const Session& session) {
    return CheckSection(session, request, request->section_type, request->section_sub_type);
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRValidateConfiguration(const ValidatedSections* sections,
                                                             const char* /*library_folder*/,
                                                             const char* /*configuration_name*/, uint32_t /*reserved*/,
                                                             SectionRequest* request) {
  return WithSession(request->caller.session, [&](const Session& session) {
    for (const auto& entry : std::span(reinterpret_cast<const ValidatedSection*>(sections + 1), sections->used)) {
      const int32_t answer =
          entry.usable ? CheckSection(session, request, entry.section_type, entry.section_sub_type) : 0;
      if (answer != 0) return answer;
    }
    return 0;
  });
}

}  // namespace zrbond::standin
