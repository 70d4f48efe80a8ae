#include "records/imported_library.h"

#include <string>

#include "platform/paths.h"
#include "runtime/log/logging.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("ImportedLibrary");

}  // namespace

ImportedLibrary::ImportedLibrary(const char* file_name) {
  const std::string path = platform::JoinPath(platform::FolderOf(platform::ThisModulePath()), file_name);
  platform::Module module;
  const platform::Error error = module.Load(path, platform::ImportSearch::kBesideModule);
  if (error != platform::Error::kOk) kLog.ErrorS("Cannot load " + path, NumberOf(error));
  module_ = module.Release();
}

platform::EntryPoint ImportedLibrary::FindFirst(std::initializer_list<const char*> names) const {
  if (!module_) return nullptr;
  for (const char* name : names) {
    if (const platform::EntryPoint entry = platform::FindEntryPoint(module_, name)) return entry;
  }
  kLog.ErrorS(platform::ModulePath(module_) + " lacks " + *names.begin(), SE_E_NOT_FOUND);
  return nullptr;
}

}  // namespace zrbond
