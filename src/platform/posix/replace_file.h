// Giving a file new content all at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace zrbond::platform::posix {

// `*file` is `native_path`, opened for reading and writing with `sharing`. Writes `bytes` to a new file, flushes it
// and renames it into place, so that a crash or a full disk leaves the old content whole. `*file` then is the new file,
// which was claimed before it got the name: others stay excluded throughout.
Error ReplaceContent(const std::string& native_path, std::string_view bytes, Sharing sharing, File* file);

// Returns once the names in the folder of `native_path` are on the disk, as after a rename or a link.
Error FlushFolderOf(const std::string& native_path);

}  // namespace zrbond::platform::posix
