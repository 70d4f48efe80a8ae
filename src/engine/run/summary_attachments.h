// What the translator needs to keep a run, and its attachments, for the summary.
#pragma once

#include "peers/translator_context.h"
#include "runtime/profile/profile_records.h"

namespace zrbond {

// Puts a pair's summary settings into the session block, with an attachments manager when they ask for one.
[[nodiscard]] Result PrepareSummary(const ProfileSummarySettings& settings, TranslatorSessionBlock& session);

// Takes that manager back.
void FinishSummary(TranslatorSessionBlock& session);

}  // namespace zrbond
