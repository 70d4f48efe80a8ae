// A translator that notes every call and answers as its script says. Otherwise it passes the call on to a real
// translator or, without one, does the least that keeps the context's state right.
#include <algorithm>
#include <optional>

#include "support/scripted_translator/script.h"

namespace zrbond::test {
namespace {

TranslatorScript* script = nullptr;

void Describe(int64_t number, std::vector<std::string>* shown) { shown->push_back(std::to_string(number)); }

void Describe(const char* text, std::vector<std::string>* shown) {
  shown->push_back(text ? '"' + std::string(text) + '"' : "null");
}

// Outputs are not shown.
void Describe(const void* /*output*/, std::vector<std::string>* /*shown*/) {}

template <typename... Arguments>
std::string DescribeCall(const std::string& name, Arguments... arguments) {
  std::vector<std::string> shown;
  (Describe(arguments, &shown), ...);
  std::string list;
  for (const std::string& argument : shown) list += (list.empty() ? "" : ", ") + argument;
  return name + '(' + list + ')';
}

std::optional<int32_t> TakeForcedAnswer(const std::string& name) {
  std::deque<int32_t>& answers = script->answers[name];
  if (answers.empty()) return std::nullopt;
  const int32_t answer = answers.front();
  answers.pop_front();
  return answer;
}

// The body of every entry point. `least` is what it does without a real translator.
template <typename Least, typename... Arguments>
int32_t Play(const std::string& name, Least least, TranslatorContext* context, Arguments... arguments) {
  if (!script) return NumberOf(TranslatorCode::kNotStarted);
  script->calls.push_back(DescribeCall(name, arguments...));
  if (const auto hook = script->hooks[name]) hook(*context);

  const std::optional<int32_t> forced = TakeForcedAnswer(name);
  if (forced && !(name == "StartUpEnterprise" && *forced == NumberOf(TranslatorCode::kStartedNoTables))) return *forced;
  if (!script->real_translator || script->not_passed_on.contains(name)) {
    least();
    return forced.value_or(0);
  }
  using Function = int32_t(ZRBOND_STDCALL*)(TranslatorContext*, Arguments...);
  const auto real = platform::FindEntryPoint<Function>(script->real_translator, ("ZRX_d" + name).c_str());
  return forced.value_or(real ? real(context, arguments...) : NumberOf(TranslatorCode::kEntryPointMissing));
}

void Nothing() {}

void ListSections(int16_t system_id, platform::GlobalHandle* list, int32_t* count) {
  const std::vector<TranslatorSectionEntry>& sections = script->sections[system_id];
  *count = static_cast<int32_t>(sections.size()) + script->section_count_error;
  *list = nullptr;
  if (sections.empty()) return;
  auto block = platform::GlobalBlock::Allocate(sections.size() * sizeof(TranslatorSectionEntry));
  std::copy(sections.begin(), sections.end(), block.as<TranslatorSectionEntry>());
  *list = block.Release();
}

}  // namespace

ZRBOND_EXPORT void UseScript(TranslatorScript* new_script) { script = new_script; }

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dStartUpEnterprise(TranslatorContext* context, const char* library_folder,
                                                            uint32_t reserved, const char* configuration_name,
                                                            int32_t first_flag, int32_t second_flag,
                                                            const char* configuration_path) {
  const auto start = [&] {
    context->state = kTranslatorStateStarted;
    context->session = &script->session;
  };
  return Play("StartUpEnterprise", start, context, library_folder, reserved, configuration_name, first_flag,
              second_flag, configuration_path);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dShutDown(TranslatorContext* context) {
  if (script && script->intercepted == context) script->intercepted = nullptr;
  const auto stop = [&] {
    context->state = 0;
    context->session = nullptr;
  };
  return Play("ShutDown", stop, context);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dOpenTable(TranslatorContext* context) {
  return Play("OpenTable", Nothing, context);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dCloseTable(TranslatorContext* context) {
  return Play("CloseTable", Nothing, context);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dGetValue(TranslatorContext* context, int32_t id, uint32_t* value) {
  const auto get = [&] { *value = static_cast<uint32_t>(script->values[id]); };
  return Play("GetValue", get, context, id, value);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSetValue(TranslatorContext* context, int32_t id, TranslatorValue value) {
  const int32_t answer = Play("SetValue", Nothing, context, id, value);
  if (answer == 0) script->values[id] = value;
  return answer;
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dGetSectionList(TranslatorContext* context, int16_t system_id,
                                                         int32_t section_type, platform::GlobalHandle* list,
                                                         int32_t* count) {
  const auto hand_out = [&] { ListSections(system_id, list, count); };
  return Play("GetSectionList", hand_out, context, system_id, section_type, list, count);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectApps(TranslatorContext* context, int16_t first, int16_t second) {
  return Play("SelectApps", Nothing, context, first, second);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectSections(TranslatorContext* context, uint16_t first, uint16_t second) {
  return Play("SelectSections", Nothing, context, first, second);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectFilesEx(TranslatorContext* context, const char* first_file,
                                                        const char* second_file, uint16_t first_exists,
                                                        uint16_t second_exists) {
  return Play("SelectFilesEx", Nothing, context, first_file, second_file, first_exists, second_exists);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dBeginSession(TranslatorContext* context, uint32_t mode) {
  const auto begin = [&] { context->state |= kTranslatorStateSessionOpen; };
  return Play("BeginSession", begin, context, mode);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dEndSession(TranslatorContext* context) {
  const auto end = [&] { context->state &= ~kTranslatorStateSessionOpen; };
  return Play("EndSession", end, context);
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dTranslateEx(TranslatorContext* context, uint32_t first_reserved,
                                                      int16_t sync_type, const char* text, uint32_t second_reserved) {
  return Play("TranslateEx", Nothing, context, first_reserved, sync_type, text, second_reserved);
}

}  // namespace zrbond::test
