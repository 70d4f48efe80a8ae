// Asking the host's callbacks about a run's conflicts and changes, through the session's callback list.
#pragma once

#include <cstdint>

#include "peers/translator_context.h"
#include "translator/pair_layout.h"
#include "translator/pair_plan.h"

namespace zrbond::standin {

// How a decided conflict of kConflictChangedAndDeleted with kResolutionByRecord goes: with this value the changed
// record is restored on the side that deleted it; with any other it is deleted on the side that changed it.
inline constexpr uint32_t kKeepChangedRecord = 1;

// What the host said: go on, or cancel the run.
enum class HostAnswer { kGoOn, kCancel };

// Every conflict goes to the callback that was registered last among those that take conflicts. Without one, or when
// it leaves a conflict at kResolutionIgnore, the pair stays as the last run left it. kResolutionKeepBoth and
// kResolutionNewest also leave it so.
HostAnswer ResolveConflicts(const SyncCallbackList* callbacks, const PairLayout& layout, PairPlan& plan,
                            IFieldValueMatch* maps);

// The changes to each store go to the callback that was registered last among those that take confirmations. A
// refused change leaves its pair as the last run left it.
HostAnswer ConfirmChanges(const SyncCallbackList* callbacks, const PairLayout& layout, PairPlan& plan);

// Tells every callback that takes progress, in the order of registration, that `done` of `total` records of the
// section have been handled. kCancel as soon as one answers SE_E_CANCELLED; the later ones are then not told.
HostAnswer ReportProgress(const SyncCallbackList* callbacks, uint32_t section, uint32_t done, uint32_t total);

}  // namespace zrbond::standin
