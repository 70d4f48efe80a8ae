/*
 * Loads and frees libraries, finds their entry points and identifies the running module and its
 * host.
 */
#include "platform/module.h"

#include "platform/windows/system.h"

namespace zrbond::platform {

EntryPoint FindEntryPoint(ModuleHandle module, const char* name) {
  return module ? reinterpret_cast<EntryPoint>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
}

Error Module::Load(std::string_view path, ImportSearch search) {
  // The previous library goes first, so a failed load leaves the object empty.
  Free();
  if (path.empty()) return Error::kInvalidParameter;
  // With this flag the system looks for the library's own imports in that library's folder instead
  // of the host's; it expects a full path.
  const DWORD flags = search == ImportSearch::kBesideModule ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
  handle_ = LoadLibraryExW(windows::WidePath(path).c_str(), nullptr, flags);
  return handle_ ? Error::kOk : windows::LastError();
}

void Module::Free() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(Release()));
}

ModuleHandle ThisModule() {
  static constexpr wchar_t kInsideThisModule[] = L"";
  HMODULE module = nullptr;
  // Only the address matters: static data lies inside this module's image. The reference count
  // stays unchanged, so the caller must not free the handle.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     kInsideThisModule, &module);
  return module;
}

ModuleHandle HostExecutable() { return GetModuleHandleW(nullptr); }

std::string ModulePath(ModuleHandle module) {
  return windows::FetchText(
      [&](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(static_cast<HMODULE>(module), buffer, size); });
}

}  // namespace zrbond::platform
