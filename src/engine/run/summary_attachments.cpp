#include "engine/run/summary_attachments.h"

namespace zrbond {

Result PrepareSummary(const ProfileSummarySettings& settings, TranslatorSessionBlock& session) {
  session.summary_count = settings.max_count;
  session.summary_first_parameter = settings.first_parameter;
  session.summary_second_parameter = settings.second_parameter;
  const bool keeps_attachments = settings.max_count != 0 && settings.first_parameter != 0;
  if (keeps_attachments) return E_NOTIMPL;
  FinishSummary(session);
  return kOk;
}

void FinishSummary(TranslatorSessionBlock& session) { session.summary_attachments = nullptr; }

}  // namespace zrbond
