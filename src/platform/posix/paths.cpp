#include "platform/paths.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/environment.h"
#include "platform/posix/native_path.h"
#include "platform/posix/system_error.h"

namespace zrbond::platform {

std::string AbsolutePath(std::string_view path) {
  const bool is_absolute = !path.empty() && IsPathSeparator(path.front());
  const std::string full = (is_absolute ? std::string(path) : JoinPath(CurrentFolder(), path)) + '/';

  std::vector<std::string_view> names;
  for (std::string_view rest = full; !rest.empty();) {
    const std::string_view name = rest.substr(0, rest.find_first_of("\\/"));
    rest.remove_prefix(name.size() + 1);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
  }

  std::string absolute = "/";
  for (const std::string_view name : names) absolute = JoinPath(absolute, name);
  return !path.empty() && IsPathSeparator(path.back()) ? JoinPath(absolute, "") : absolute;
}

std::string ShortPath(std::string_view path) { return std::string(path); }

// Name by name, so that what exists is resolved as the system resolves it ("link/.." is the folder above the link's
// target) and what does not is appended as written.
std::string CanonicalPath(std::string_view path) {
  std::string native = posix::NativePath(path);
  if (native.empty() || native.front() != '/') native = JoinPath(CurrentFolder(), native);
  if (std::string real = posix::RealPath(native); !real.empty()) return real;

  std::string canonical = "/";
  for (std::string_view rest = native; !rest.empty();) {
    const std::string_view name = rest.substr(0, rest.find('/'));
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      canonical.resize(std::max<size_t>(1, canonical.find_last_of('/')));
      continue;
    }
    std::string next = JoinPath(canonical, name);
    std::string real = posix::RealPath(next);
    canonical = real.empty() ? std::move(next) : std::move(real);
  }
  return canonical;
}

std::string CurrentFolder() {
  char folder[PATH_MAX];
  return getcwd(folder, sizeof(folder)) ? folder : "";
}

Error SetCurrentFolder(std::string_view path) {
  const std::string native_path = posix::NativePath(path);
  return chdir(native_path.c_str()) == 0 ? Error::kOk : posix::LastErrorFor(native_path);
}

std::string TemporaryFolder() { return JoinPath(ReadEnvironment("TMPDIR").value_or("/tmp"), ""); }

}  // namespace zrbond::platform
