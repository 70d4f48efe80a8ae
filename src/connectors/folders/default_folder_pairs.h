// The pairs that a folder map proposes by itself.
#pragma once

#include "connectors/folders/folder_pairs.h"
#include "connectors/folders/folder_sides.h"
#include "zrbond/base.h"

namespace zrbond {

// Fills the empty `*pairs`, which stay empty when a connector's listing fails. At least one side has folders.
[[nodiscard]] Result AddDefaultFolderPairs(FolderSides& sides, FolderPairs* pairs);

}  // namespace zrbond
