#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>

#include "platform/paths.h"
#include "platform/posix/native_path.h"

namespace zrbond::platform {
namespace {

// For a module that cannot go away while the caller runs, so the new reference is given back at once.
ModuleHandle HandleOfLoaded(const char* name) { return Module(dlopen(name, RTLD_LAZY | RTLD_NOLOAD)).handle(); }

}  // namespace

EntryPoint FindEntryPoint(ModuleHandle module, const char* name) {
  return module ? reinterpret_cast<EntryPoint>(dlsym(module, name)) : nullptr;
}

Error Module::Load(std::string_view path, ImportSearch /*search*/) {
  Free();
  if (path.empty()) return Error::kInvalidParameter;
  std::string native_path = posix::NativePath(path);
  if (FolderOf(path).empty()) {
    // Windows looks for a bare name beside the program first.
    std::string beside_program = posix::NativePath(FolderOf(HostExecutablePath()).append(path));
    if (access(beside_program.c_str(), F_OK) == 0) native_path = std::move(beside_program);
  }
  handle_ = dlopen(native_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) return Error::kOk;
  return access(native_path.c_str(), F_OK) == 0 ? Error::kBadModule : Error::kModuleNotFound;
}

void Module::Free() {
  if (handle_) dlclose(Release());
}

ModuleHandle ThisModule() {
  Dl_info info;
  void* map = nullptr;
  if (!dladdr1(reinterpret_cast<void*>(&HandleOfLoaded), &info, &map, RTLD_DL_LINKMAP)) return nullptr;
  const char* const name = static_cast<link_map*>(map)->l_name;
  return *name ? HandleOfLoaded(name) : HostExecutable();
}

ModuleHandle HostExecutable() { return HandleOfLoaded(nullptr); }

std::string ModulePath(ModuleHandle module) {
  if (!module || module == HostExecutable()) return posix::RealPath("/proc/self/exe");
  // The name may be relative to a folder that no longer is the current one; the origin was made absolute on loading.
  link_map* map = nullptr;
  char origin[PATH_MAX];
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || dlinfo(module, RTLD_DI_ORIGIN, origin) != 0) return {};
  return AbsolutePath(JoinPath(origin, FileNameOf(map->l_name)));
}

}  // namespace zrbond::platform
