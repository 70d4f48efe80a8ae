// This library's own module, loading others, and finding the folder that the product was installed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/module.h"
#include "zrbond/base.h"

namespace zrbond {

// The longest path of a product folder or of a module in it, in UTF-16 units.
inline constexpr size_t kMaxWindowsPathLength = 259;

// The module that counts as "the library", beside which its peers and "conn_install.cfg" are looked for. Until another
// is stored it is the module that this code is linked into. False when there is none.
bool GetStoredModuleHandle(platform::ModuleHandle* module);
void StoreModuleHandle(platform::ModuleHandle module);

// Not loaded when `path` is null or the module cannot be loaded.
platform::Module ZRUTLoadLibraryUtf8(const char* path);

// The installer leaves "conn_install.cfg" beside a module. It names the product's class, whose registry key holds the
// product's folder. Nothing when any of that is missing.
std::optional<std::string> ReadProductFolder(platform::ModuleHandle module);

// Writes the product's folder into a buffer of *size characters. E_FAIL when it cannot be found, and also, with *size
// set to the size needed, when it does not fit.
[[nodiscard]] Result ZRUTGetProductPath(uint32_t* size, platform::ModuleHandle module, char16_t* buffer);

}  // namespace zrbond
