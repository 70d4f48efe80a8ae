// Loading outside modules and finding their entry points.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"

namespace zrbond::platform {

// The system's own value for a loaded module, null for none. It can lie in a block shared with another module.
using ModuleHandle = void*;

// Where Windows looks first for the libraries that a module imports.
enum class ImportSearch { kStandard, kBesideModule };

// The address of an exported function, or null. The caller vouches for its type.
using EntryPoint = void (*)();
EntryPoint FindEntryPoint(ModuleHandle module, const char* name);

template <typename FunctionPointer>
FunctionPointer FindEntryPoint(ModuleHandle module, const char* name) {
  return reinterpret_cast<FunctionPointer>(FindEntryPoint(module, name));
}

// Owns one reference to a loaded module. Its entry points are valid only while some reference is held.
class Module {
 public:
  Module() = default;
  // Takes over a handle that Release gave, in this module or another.
  explicit Module(ModuleHandle handle) : handle_(handle) {}
  Module(Module&& other) noexcept : handle_(other.Release()) {}
  Module& operator=(Module&& other) noexcept {
    const Module previous(std::exchange(handle_, other.Release()));
    return *this;
  }
  ~Module() { Free(); }

  // Frees the module held before, if any, and loads `path`. Error::kModuleNotFound when there is no such file.
  Error Load(std::string_view path, ImportSearch search = ImportSearch::kStandard);
  void Free();

  bool is_loaded() const { return handle_ != nullptr; }
  ModuleHandle handle() const { return handle_; }
  // Gives the reference up without freeing it.
  [[nodiscard]] ModuleHandle Release() { return std::exchange(handle_, nullptr); }

  template <typename FunctionPointer>
  FunctionPointer Find(const char* name) const {
    return FindEntryPoint<FunctionPointer>(handle_, name);
  }

 private:
  ModuleHandle handle_ = nullptr;
};

// The module that this code is linked into, and the program that runs. Neither handle is to be freed.
ModuleHandle ThisModule();
ModuleHandle HostExecutable();

// The absolute UTF-8 path of a loaded module's file; empty on failure. Null means the host executable.
std::string ModulePath(ModuleHandle module);

inline std::string ThisModulePath() { return ModulePath(ThisModule()); }

inline std::string HostExecutablePath() { return ModulePath(nullptr); }

}  // namespace zrbond::platform
