// Marking a run as one pass of a three-way synchronization.
#pragma once

#include "connectors/configuration/configuration_manager.h"

namespace zrbond {

// When the session's options ask for it, sets the pass's run flags and gives the translator the history path.
// SE_E_BUFFER_TOO_SMALL for a path that does not fit the translator's block.
[[nodiscard]] Result BeginThreeWayPass(CConfigurationMgr& configuration);

// Undoes that. Does nothing after an ordinary run.
void EndThreeWayPass(CConfigurationMgr& configuration);

}  // namespace zrbond
