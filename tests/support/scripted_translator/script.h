// What a test and the scripted translator module share. Tests use it through ScriptedTranslator.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "peers/translator_entry_points.h"

namespace zrbond::test {

// Entry points are named without their "ZRX_d" throughout.
struct TranslatorScript {
  // ---- Set by the test ----

  // Answers to give, one a call, in place of doing anything. Once they are used up the entry point works again. Only
  // the start-up's kStartedNoTables is given after really starting.
  std::map<std::string, std::deque<int32_t>> answers;

  // Runs at the start of each call of its entry point: to look at the context during a run, or to act as the
  // translator.
  std::map<std::string, std::function<void(TranslatorContext&)>> hooks;

  // Entry points that are not passed on to a real translator, even when there is one.
  std::set<std::string> not_passed_on;

  // The section list of each system, and a number added to the count that is claimed for it. Not used when calls are
  // passed on to another translator.
  std::map<int16_t, std::vector<TranslatorSectionEntry>> sections;
  int32_t section_count_error = 0;

  // ---- Filled by the module ----

  // Every call with its input arguments, such as `SelectApps(2, 3)` or `TranslateEx(0, 2, "text", 0)`.
  std::vector<std::string> calls;

  // What each value was last set to. A test may fill it beforehand, for GetValue.
  std::map<int32_t, TranslatorValue> values;

  // ---- Kept by ScriptedTranslator and the module ----

  platform::ModuleHandle real_translator = nullptr;  // does the work, if there is one
  TranslatorContext* intercepted = nullptr;          // until it is shut down
  TranslatorSessionBlock session{};                  // without a real translator
};

// The module's own export. Without a script its entry points answer kNotStarted.
using UseScriptFn = void (*)(TranslatorScript* script);
inline constexpr char kUseScriptName[] = "UseScript";

}  // namespace zrbond::test
