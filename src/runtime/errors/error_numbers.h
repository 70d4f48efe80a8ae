// The plain error numbers of the memory and file helpers; 0 is success. ResultFromLegacy turns them into results.
#pragma once

#include <cstdint>

namespace zrbond {

inline constexpr int32_t kRuntimeFailed = -1;
inline constexpr int32_t kRuntimeFolderNotCreated = 7001;
inline constexpr int32_t kRuntimeOutOfMemory = 7004;
inline constexpr int32_t kRuntimeTextNotStored = 7007;
inline constexpr int32_t kRuntimeStepAboveMaximum = 7008;
inline constexpr int32_t kRuntimeSizeAboveMaximum = 7012;

}  // namespace zrbond
