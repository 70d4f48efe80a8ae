#include "runtime/files/modules.h"

#include "peers/connector_registration.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

constexpr size_t kMaxClassKeyLength = 99;

platform::ModuleHandle stored_module = nullptr;

}  // namespace

bool GetStoredModuleHandle(platform::ModuleHandle* module) {
  *module = stored_module ? stored_module : platform::ThisModule();
  return *module != nullptr;
}

void StoreModuleHandle(platform::ModuleHandle module) { stored_module = module; }

platform::Module ZRUTLoadLibraryUtf8(const char* path) {
  platform::Module module;
  if (path) IgnoreFailure(module.Load(path), "the caller tests whether it holds a module");
  return module;
}

std::optional<std::string> ReadProductFolder(platform::ModuleHandle module) {
  const std::string module_path = platform::ModulePath(module);
  if (module_path.empty()) return std::nullopt;

  const platform::IniFile installation(platform::FolderOf(module_path) + "conn_install.cfg");
  const std::string product_class = installation.Read("Customer Identification", "ProductGUID").value_or("");
  const std::string key = ClassKeyPath(product_class);
  if (product_class.empty() || key.size() > kMaxClassKeyLength) return std::nullopt;

  std::string folder;
  const platform::Error error = ReadRegistryText(platform::RegistryRoot::kClasses, key, "ProductPath", &folder);
  if (error != platform::Error::kOk) return std::nullopt;
  return folder;
}

Result ZRUTGetProductPath(uint32_t* size, platform::ModuleHandle module, char16_t* buffer) {
  const std::optional<std::string> folder = ReadProductFolder(module);
  if (!folder || !size) return E_FAIL;
  const std::u16string wide = platform::Utf8ToUtf16(*folder);
  if (wide.size() > kMaxWindowsPathLength) return E_FAIL;

  uint32_t needed = *size;
  if (Succeeded(CopyTextOut(wide, buffer, &needed))) return kOk;
  *size = needed;
  return E_FAIL;
}

}  // namespace zrbond
