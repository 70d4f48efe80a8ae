#include "platform/registry.h"

#include "platform/return_if.h"

namespace zrbond::platform {

std::string_view RegistryRootName(RegistryRoot root) {
  constexpr std::string_view kNames[] = {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"};
  return kNames[static_cast<size_t>(root)];
}

Error ReadRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string* text) {
  Registry key;
  RETURN_IF_ERROR(key.Open(root, path));
  return key.ReadText(name, text);
}

std::optional<std::string> ReadInternationalSetting(std::string_view name) {
  std::string text;
  if (ReadRegistryText(RegistryRoot::kCurrentUser, kInternationalKey, name, &text) != Error::kOk) return std::nullopt;
  return text;
}

}  // namespace zrbond::platform
