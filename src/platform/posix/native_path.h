// From the paths that callers write to the paths that the system takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace zrbond::platform::posix {

// Turns `\` into `/`, and spells each name that does not exist as written like an entry that differs only in case.
std::string NativePath(std::string_view path);
// The same for the folder only: the name is taken as written.
std::string NativePathOfNew(std::string_view path);

// The names in a folder, sorted.
Error ListNativeFolder(const std::string& native_path, std::vector<std::string>* names);

// The absolute path with every symbolic link followed; empty when it does not exist.
std::string RealPath(const std::string& native_path);

}  // namespace zrbond::platform::posix
