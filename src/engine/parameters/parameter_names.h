// The parameters that the library itself sets, all without a PROGID.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text.h"
#include "runtime/text/format.h"
#include "zrbond/base.h"

namespace zrbond {

// Despite its name, the first holds the configuration's name.
inline constexpr Char kConfigurationNameParameter[] = u"__ConfigurationFolder";
inline constexpr Char kConfigurationPathParameter[] = u"__ConfigurationPath";
inline constexpr Char kMainSystemParameter[] = u"__MainSystemGuid";

// Kept in the session instead of the store.
inline constexpr Char kHistoryPathParameter[] = u"__ThreeWaySyncHistoryPath";

// Holds the name of the section's partner.
inline std::u16string PartnerParameter(int32_t type, int32_t subtype) {
  return platform::Utf8ToUtf16(StringPrintf("__Section%dSubSec%d", type, subtype));
}

// Holds the section's stored direction and whether it is an extended one, as in "1_0".
inline std::u16string SyncTypeParameter(int32_t type, int32_t subtype) {
  return platform::Utf8ToUtf16(StringPrintf("__SyncType_Section%dSubSec%d", type, subtype));
}

}  // namespace zrbond
