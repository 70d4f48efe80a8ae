#include "platform/posix/native_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/paths.h"
#include "platform/posix/system_error.h"
#include "platform/text.h"

namespace zrbond::platform::posix {
namespace {

struct CloseFolder {
  void operator()(DIR* folder) const { closedir(folder); }
};

bool Exists(const std::string& native_path) {
  struct stat status;
  return lstat(native_path.c_str(), &status) == 0;
}

// `folder` is empty or ends in a separator.
std::string SpellingIn(const std::string& folder, const std::string& name) {
  if (Exists(folder + name)) return name;
  std::vector<std::string> entries;
  IgnoreFailure(ListNativeFolder(folder.empty() ? "." : folder, &entries),
                "a folder that cannot be listed leaves the name as it was given");
  const auto match =
      std::ranges::find_if(entries, [&](const std::string& entry) { return EqualsIgnoreCase(entry, name); });
  return match == entries.end() ? name : *match;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string written(path);
  std::ranges::replace(written, '\\', '/');
  if (Exists(written)) return written;

  std::string resolved;
  for (size_t start = 0; start < written.size();) {
    const size_t end = std::min(written.find('/', start), written.size());
    if (end > start) resolved += SpellingIn(resolved, written.substr(start, end - start));
    if (end < written.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

std::string NativePathOfNew(std::string_view path) {
  const std::string folder = FolderOf(path);
  return (folder.empty() ? std::string() : NativePath(folder)) + FileNameOf(path);
}

Error ListNativeFolder(const std::string& native_path, std::vector<std::string>* names) {
  names->clear();
  const std::unique_ptr<DIR, CloseFolder> folder(opendir(native_path.c_str()));
  if (!folder) {
    const Error error = LastError();
    return error == Error::kFileNotFound ? Error::kPathNotFound : error;
  }
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  std::ranges::sort(*names);
  return Error::kOk;
}

std::string RealPath(const std::string& native_path) {
  char resolved[PATH_MAX];
  return realpath(native_path.c_str(), resolved) ? resolved : "";
}

}  // namespace zrbond::platform::posix
