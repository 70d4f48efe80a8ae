#include "engine/run/summary_attachments.h"

#include <new>

#include "results/attachments/summary_attachments_manager.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

// The session block holds the manager that the engine made, which it alone destroys.
void DestroyManager(TranslatorSessionBlock& session) {
  delete static_cast<SyncSummaryAttachmentsManagerImpl*>(session.summary_attachments);
  session.summary_attachments = nullptr;
}

}  // namespace

Result PrepareSummary(const ProfileSummarySettings& settings, TranslatorSessionBlock& session) {
  session.summary_count = settings.max_count;
  session.summary_first_parameter = settings.first_parameter;
  session.summary_second_parameter = settings.second_parameter;
  // A manager that a failed run left behind may still hold what it stored; a run starts afresh.
  DestroyManager(session);
  const bool keeps_attachments = settings.max_count != 0 && settings.first_parameter != 0;
  if (!keeps_attachments) return kOk;
  session.summary_attachments = new (std::nothrow) SyncSummaryAttachmentsManagerImpl;
  return session.summary_attachments ? kOk : SE_E_OUT_OF_MEMORY;
}

void FinishSummary(TranslatorSessionBlock& session) { DestroyManager(session); }

}  // namespace zrbond
