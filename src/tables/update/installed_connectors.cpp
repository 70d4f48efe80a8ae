#include "tables/update/installed_connectors.h"

#include <algorithm>
#include <span>

#include "peers/connector_registration.h"
#include "platform/categories.h"
#include "platform/guid.h"
#include "platform/registry.h"
#include "runtime/errors/guard.h"
#include "runtime/text/format.h"
#include "tables/update/category_selection.h"
#include "tables/update/update_errors.h"

namespace zrbond {
namespace {

using platform::Registry;
using platform::RegistryRoot;

struct ClassRoot {
  RegistryRoot root;
  const char* path;
  const char* traced_name;
};

// Connectors are 32-bit modules, so those views come first.
constexpr ClassRoot kClassRoots[] = {
    {RegistryRoot::kClasses, R"(Wow6432Node\CLSID)", R"(HKCR\Wow6432Node\CLSID)"},
    {RegistryRoot::kClasses, "CLSID", R"(HKCR\CLSID)"},
    {RegistryRoot::kLocalMachine, R"(SOFTWARE\Classes\Wow6432Node\CLSID)",
     R"(HKLM\SOFTWARE\Classes\Wow6432Node\CLSID)"},
    {RegistryRoot::kLocalMachine, R"(SOFTWARE\Classes\CLSID)", R"(HKLM\SOFTWARE\Classes\CLSID)"},
};

void TraceError(const std::string& what, int32_t error, LogSource::Place place = LogSource::Place::current()) {
  kUpdateLog.Trace(StringPrintf("%s with error 0x%x", what.c_str(), static_cast<uint32_t>(error)), place);
}

// 0 for a success. A failure is traced and becomes `number`, unless access was denied.
TableError CheckManager(Result result, const char* what, TableError number) {
  if (Succeeded(result)) return kTableOk;
  TraceError(what, result);
  return result == E_ACCESSDENIED ? kUpdateAccessDenied : number;
}

TableError FetchClassesFromCategoryManager(std::span<const Guid> categories, std::vector<Guid>* classes) {
  constexpr char kNotCreated[] = "CoCreateInstance of CLSID_StdComponentCategoriesMgr failed";
  // Without a manager (Linux, or a private registry) the registry is scanned, which is no failure worth a trace.
  if (!platform::CategoryManager::Exists()) return kUpdateNoCategoryManager;
  platform::CategoryManager manager;
  RETURN_IF_ERROR(CheckManager(manager.Start(), "Failed to initialize COM", kUpdateNoCategoryManager));
  RETURN_IF_ERROR(CheckManager(manager.OpenRegistrar(), kNotCreated, kUpdateNoCategoryManager));
  for (size_t i = 0; i < categories.size(); ++i) {
    const Result result = manager.Register(categories[i]);
    if (Failed(result)) TraceError("Failed registering category " + std::to_string(i), result);
  }
  RETURN_IF_ERROR(CheckManager(manager.OpenInformation(), kNotCreated, kUpdateNoCategoryManager));
  kUpdateLog.Trace("Fetching implemented classes");
  RETURN_IF_ERROR(
      CheckManager(manager.FindClasses(categories), "FetchImplementedClasses failed", kUpdateEnumerationFailed));
  return CheckManager(manager.ReadClasses(classes), "Enumeration next failed", kUpdateEnumerationFailed);
}

// Null when none opens.
const ClassRoot* OpenFirstClassRoot(Registry* key) {
  for (const ClassRoot& root : kClassRoots) {
    const platform::Error error = key->Open(root.root, root.path);
    if (error == platform::Error::kOk) return &root;
    TraceError(StringPrintf("RegOpenKey on %s failed", root.traced_name), NumberOf(error));
  }
  return nullptr;
}

bool ImplementsAny(const Registry& root, const std::string& class_name, std::span<const Guid> categories) {
  return std::ranges::any_of(categories, [&](const Guid& category) {
    Registry key;
    return root.OpenSubKey(class_name + '\\' + CategoryKeyPath(category), &key) == platform::Error::kOk;
  });
}

std::vector<Guid> FindClassesInRegistry(std::span<const Guid> categories) {
  Registry key;
  const ClassRoot* root = OpenFirstClassRoot(&key);
  if (!root) return {};

  kUpdateLog.Trace("Looking for implemented classes.");
  std::vector<std::string> names;
  if (const platform::Error error = key.ListSubKeys(&names); error != platform::Error::kOk) {
    // The names read before the failure tell where the enumeration stopped.
    TraceError(StringPrintf("RegEnumKeyExW on %d loop failed", static_cast<int>(names.size())), NumberOf(error));
    return {};
  }
  kUpdateLog.Trace("Enumerating " + std::to_string(names.size()) + " sub-keys of " + root->traced_name);

  std::vector<Guid> classes;
  for (const std::string& name : names) {
    const std::optional<Guid> class_id = platform::ParseGuid(name);
    if (class_id && ImplementsAny(key, name, categories)) classes.push_back(*class_id);
  }
  return classes;
}

}  // namespace

TableError GetCategoryClasses(const CategoryMask& mask, std::vector<Guid>* classes) {
  classes->clear();
  const std::optional<std::vector<Guid>> categories = SelectedCategories(mask);
  if (!categories) return kUpdateOutOfMemory;
  if (FetchClassesFromCategoryManager(*categories, classes) != kTableOk) *classes = FindClassesInRegistry(*categories);
  return kTableOk;
}

platform::Error ReadServerPath(std::string_view class_text, std::string* path) {
  path->clear();
  Registry key;
  RETURN_IF_ERROR(key.Open(RegistryRoot::kClasses, ServerKeyPath(class_text)));
  if (key.ReadText("", path) != platform::Error::kOk) path->clear();
  return platform::Error::kOk;
}

bool ClassKeyExists(std::string_view class_text) {
  return Registry().Open(RegistryRoot::kClasses, ClassKeyPath(class_text)) != platform::Error::kFileNotFound;
}

}  // namespace zrbond
