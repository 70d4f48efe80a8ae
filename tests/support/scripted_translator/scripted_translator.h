// A translator for tests: it notes the calls it receives and gives the answers it is told to. Link
// `scripted_translator`.
#pragma once

#include <string>

#include "platform/module.h"
#include "support/scripted_translator/script.h"

namespace zrbond::test {

// It can stand before a translator that is already running, which then does the work:
//
//   ScriptedTranslator translator(&context);
//   translator.answers["TranslateEx"] = {104, 0};
//   ...
//   EXPECT_THAT(translator.calls, Contains("SelectApps(2, 3)"));
//
// Or it lies in a folder as "zrx32.dll", to be started from there. One may stand before a translator at a time, and one
// may lie in each folder.
class ScriptedTranslator : public TranslatorScript {
 public:
  // Until this object is destroyed or the translator shut down, whichever comes first.
  explicit ScriptedTranslator(TranslatorContext* running);

  // With `real_translator_path` it passes calls on to that module.
  explicit ScriptedTranslator(const std::string& folder, const std::string& real_translator_path = "");

  ScriptedTranslator(const ScriptedTranslator&) = delete;
  ScriptedTranslator& operator=(const ScriptedTranslator&) = delete;
  ~ScriptedTranslator();

 private:
  void Load(const std::string& path);

  platform::Module module_;
  platform::Module real_;
};

// For its lifetime, the running translator of a context lacks every entry point.
class MissingEntryPoints {
 public:
  explicit MissingEntryPoints(TranslatorContext* running);
  MissingEntryPoints(const MissingEntryPoints&) = delete;
  MissingEntryPoints& operator=(const MissingEntryPoints&) = delete;
  ~MissingEntryPoints() { context_->module = translator_; }

 private:
  TranslatorContext* context_;
  platform::ModuleHandle translator_;
  platform::Module empty_;
};

// Puts a "zrx32.dll" without any entry point into a folder.
void InstallEmptyTranslator(const std::string& folder);

}  // namespace zrbond::test
