#include "support/scripted_translator/scripted_translator.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

constexpr char kScriptedModule[] = "scripted_translator.dll";
constexpr char kEmptyModule[] = "empty_translator.dll";

platform::Module LoadModule(const std::string& path) {
  platform::Module module;
  EXPECT_EQ(module.Load(path), platform::Error::kOk) << path;
  return module;
}

std::string InstallAsTranslator(const char* name, const std::string& folder) {
  std::string path = platform::JoinPath(folder, kTranslatorFileName);
  EXPECT_EQ(platform::CopyFileTo(BuiltFile(name), path, platform::IfExists::kReplace), platform::Error::kOk) << path;
  return path;
}

}  // namespace

ScriptedTranslator::ScriptedTranslator(TranslatorContext* running) : real_(running->module) {
  Load(BuiltFile(kScriptedModule));
  intercepted = running;
  // The context owns a reference of its own, which its shut-down frees.
  running->module = LoadModule(BuiltFile(kScriptedModule)).Release();
}

ScriptedTranslator::ScriptedTranslator(const std::string& folder, const std::string& real_translator_path) {
  if (!real_translator_path.empty()) real_ = LoadModule(real_translator_path);
  Load(InstallAsTranslator(kScriptedModule, folder));
}

ScriptedTranslator::~ScriptedTranslator() {
  if (intercepted && intercepted->module == module_.handle()) {
    platform::Module(intercepted->module).Free();
    intercepted->module = real_.Release();
  }
  if (module_.is_loaded()) module_.Find<UseScriptFn>(kUseScriptName)(nullptr);
}

void ScriptedTranslator::Load(const std::string& path) {
  real_translator = real_.handle();
  module_ = LoadModule(path);
  if (module_.is_loaded()) module_.Find<UseScriptFn>(kUseScriptName)(this);
}

MissingEntryPoints::MissingEntryPoints(TranslatorContext* running)
    : context_(running), translator_(running->module), empty_(LoadModule(BuiltFile(kEmptyModule))) {
  running->module = empty_.handle();
}

void InstallEmptyTranslator(const std::string& folder) { InstallAsTranslator(kEmptyModule, folder); }

}  // namespace zrbond::test
