// Synchronizing one section, or all of them.
#include "engine/run/run_flags.h"
#include "engine/run/synchronize_manager.h"
#include "engine/sync_engine.h"

namespace zrbond {

Result CSyncEngineImpl::Synchronize(int32_t section, const Char* text) {
  return WhenInitialized([&] {
    CSynchronizeManager run(*this);
    Result result = run.Prepare(section);
    if (Succeeded(result)) result = callbacks_.SetSection(section);
    if (Succeeded(result)) {
      context().cancelled = 0;
      result = run.Translate(section, text);
      if (result == SE_E_CANCELLED && context().cancelled == 1) result = SE_E_SYNC_CANCELLED;
    }
    const Result finished = run.Finish();
    return result == kOk ? finished : result;
  });
}

Result CSyncEngineImpl::SynchronizeAll(const Char* text) {
  return WhenInitialized([&] {
    if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
    CZRXProfile profile;
    DescribeProfile(&profile);
    const int32_t count = profile.section_count;
    ScopedRunFlags run_flags(context());
    int32_t skipped = 0;
    Result result = kOk;
    for (int32_t section = 0; section < count; ++section) {
      if (IsFailure(profile.Load(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
      if (profile.enabled == 0) continue;
      result = Synchronize(section, text);
      run_flags.Set(kRunFollowsAnotherSection);
      if (result == SE_E_SECTION_SKIPPED) ++skipped;
      if (result == SE_E_SECTION_SKIPPED || result == SE_E_SYNC_CANCELLED) result = kOk;
      RETURN_IF_FAILED(result);
    }
    // Skips go unreported when exactly one section was not skipped. Hosts may rely on it.
    return skipped != 0 && skipped + 1 != count ? SE_S_SECTION_SKIPPED : result;
  });
}

}  // namespace zrbond
