#include "bridge/translator.h"

#include <string>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"

namespace zrbond {
namespace {

// The source tag and line that identify a failure in the log. They are fixed, so that logs stay comparable.
struct LogPlace {
  const char* source;
  int32_t line;
};

// An entry point of type Function, and where its absence is logged.
template <typename Function>
struct Entry {
  const char* name;
  LogPlace when_missing;
};

constexpr Entry<translator::StartUpEnterprise> kStartUp{"ZRX_dStartUpEnterprise", {"dllup", 280}};
constexpr Entry<translator::ShutDown> kShutDown{"ZRX_dShutDown", {"Dlldown", 41}};
constexpr Entry<translator::OpenTable> kOpenTable{"ZRX_dOpenTable", {"dlltable", 36}};
constexpr Entry<translator::CloseTable> kCloseTable{"ZRX_dCloseTable", {"dlltable", 62}};
constexpr Entry<translator::GetValue> kGetValue{"ZRX_dGetValue", {"dllvalue", 35}};
constexpr Entry<translator::SetValue> kSetValue{"ZRX_dSetValue", {"dllvalue", 62}};
constexpr Entry<translator::GetSectionList> kGetSectionList{"ZRX_dGetSectionList", {"Dllsect", 37}};
constexpr Entry<translator::SelectApps> kSelectApps{"ZRX_dSelectApps", {"dllsela", 33}};
constexpr Entry<translator::SelectSections> kSelectSections{"ZRX_dSelectSections", {"dllsels", 33}};
constexpr Entry<translator::SelectFilesEx> kSelectFiles{"ZRX_dSelectFilesEx", {"dllself", 45}};
constexpr Entry<translator::BeginSession> kBeginSession{"ZRX_dBeginSession", {"Dllbegin", 28}};
constexpr Entry<translator::EndSession> kEndSession{"ZRX_dEndSession", {"Dllend", 32}};
constexpr Entry<translator::TranslateEx> kTranslate{"ZRX_dTranslateEx", {"dllxlate", 77}};

constexpr LogPlace kWhenNoFolder{"dllup", 250};
constexpr LogPlace kWhenNotLoaded{"dllup", 274};

TranslatorCode LogFailure(LogPlace place, TranslatorCode code, int32_t category = 0) {
  static_cast<void>(ZRUTLogError(place.source, place.line, category, NumberOf(code)));  // answers the code it was given
  return code;
}

bool IsStarted(const TranslatorContext* context) { return context->state != 0; }

bool IsSessionOpen(const TranslatorContext* context) { return (context->state & kTranslatorStateSessionOpen) != 0; }

// Null, and logged, when the translator lacks it.
template <typename Function>
Function* Find(const TranslatorContext* context, const Entry<Function>& entry) {
  Function* const function =
      context->module ? platform::FindEntryPoint<Function*>(context->module, entry.name) : nullptr;
  if (!function) static_cast<void>(LogFailure(entry.when_missing, TranslatorCode::kEntryPointMissing));
  return function;
}

// Where the translator's plain answers become codes.
template <typename Function, typename... Arguments>
TranslatorCode Call(TranslatorContext* context, const Entry<Function>& entry, Arguments... arguments) {
  Function* const function = Find(context, entry);
  return function ? TranslatorCode{function(context, arguments...)} : TranslatorCode::kEntryPointMissing;
}

template <typename Function, typename... Arguments>
TranslatorCode CallStarted(TranslatorContext* context, const Entry<Function>& entry, Arguments... arguments) {
  return IsStarted(context) ? Call(context, entry, arguments...) : TranslatorCode::kNotStarted;
}

template <typename Function, typename... Arguments>
TranslatorCode CallInSession(TranslatorContext* context, const Entry<Function>& entry, Arguments... arguments) {
  if (IsStarted(context) && !IsSessionOpen(context)) return TranslatorCode::kNoSession;
  return CallStarted(context, entry, arguments...);
}

void Unload(TranslatorContext* context) {
  platform::Module(context->module).Free();
  context->module = nullptr;
  context->state = 0;  // even if the translator, in failing to shut down, did not clear it
}

}  // namespace

TranslatorCode ZRX_dStartUpEnterprise(TranslatorContext* context, const char* library_folder,
                                      const char* configuration_name, int32_t first_flag, int32_t second_flag,
                                      const char* configuration_path) {
  if (!library_folder) {
    return LogFailure(kWhenNoFolder, TranslatorCode::kNoFolder, NumberOf(TranslatorCode::kNoFolder));
  }

  const std::string folder = platform::IsFolder(library_folder) ? library_folder : platform::FolderOf(library_folder);
  platform::Module module;
  IgnoreFailure(module.Load(platform::JoinPath(folder, kTranslatorFileName), platform::ImportSearch::kBesideModule),
                "a module that did not load leaves no handle, which is the failure reported below");
  context->module = module.Release();
  if (!context->module) return LogFailure(kWhenNotLoaded, TranslatorCode::kNotLoaded);

  constexpr uint32_t kReserved = 0;
  return Call(context, kStartUp, library_folder, kReserved, configuration_name, first_flag, second_flag,
              configuration_path);
}

TranslatorCode ZRX_dShutDown(TranslatorContext* context) {
  if (IsSessionOpen(context)) return TranslatorCode::kSessionStillOpen;
  TranslatorCode answer = TranslatorCode::kOk;
  if (context->module && IsStarted(context)) {
    translator::ShutDown* const shut_down = Find(context, kShutDown);
    if (!shut_down) return TranslatorCode::kEntryPointMissing;
    answer = TranslatorCode{shut_down(context)};
  }
  Unload(context);
  return answer;
}

TranslatorCode ZRX_dOpenTable(TranslatorContext* context) { return CallStarted(context, kOpenTable); }

TranslatorCode ZRX_dCloseTable(TranslatorContext* context) { return CallStarted(context, kCloseTable); }

TranslatorCode ZRX_dGetValue(TranslatorContext* context, ZrxValueId id, uint32_t* value) {
  return CallStarted(context, kGetValue, id, value);
}

TranslatorCode ZRX_dSetValue(TranslatorContext* context, ZrxValueId id, TranslatorValue value) {
  return CallStarted(context, kSetValue, id, value);
}

TranslatorCode ZRX_dGetSectionList(TranslatorContext* context, int16_t system_id, int32_t section_type,
                                   platform::GlobalHandle* list, int32_t* count) {
  return CallStarted(context, kGetSectionList, system_id, section_type, list, count);
}

TranslatorCode ReadSectionList(TranslatorContext* context, int16_t system_id,
                               std::vector<TranslatorSectionEntry>* sections) {
  sections->clear();
  platform::GlobalHandle handle = nullptr;
  int32_t count = 0;
  RETURN_IF_ERROR(ZRX_dGetSectionList(context, system_id, kAllTranslatorSections, &handle, &count));

  const platform::GlobalBlock list(handle);
  ByteReader reader({list.as<uint8_t>(), list.data() ? list.size() : 0});
  auto entries = reader.ReadArray<TranslatorSectionEntry>(count);
  if (!entries) return TranslatorCode::kOutOfMemory;
  *sections = std::move(*entries);
  return TranslatorCode::kOk;
}

TranslatorCode ZRX_dSelectApps(TranslatorContext* context, int16_t first_system, int16_t second_system) {
  return CallStarted(context, kSelectApps, first_system, second_system);
}

TranslatorCode ZRX_dSelectSections(TranslatorContext* context, uint16_t first_section, uint16_t second_section) {
  return CallStarted(context, kSelectSections, first_section, second_section);
}

TranslatorCode ZRX_dSelectFilesEx(TranslatorContext* context, const char* first_file, const char* second_file,
                                  uint16_t first_exists, uint16_t second_exists) {
  return CallStarted(context, kSelectFiles, first_file, second_file, first_exists, second_exists);
}

TranslatorCode ZRX_dBeginSession(TranslatorContext* context, uint32_t mode) {
  return CallStarted(context, kBeginSession, mode);
}

TranslatorCode ZRX_dEndSession(TranslatorContext* context) { return CallInSession(context, kEndSession); }

TranslatorCode ZRX_dTranslateEx(TranslatorContext* context, uint32_t first_reserved, int16_t sync_type,
                                const char* text, uint32_t second_reserved) {
  return CallInSession(context, kTranslate, first_reserved, sync_type, text, second_reserved);
}

}  // namespace zrbond
