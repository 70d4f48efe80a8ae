// A run that is one pass of a three-way synchronization: a two-way run of the session's own pair, whose history lies in
// the folder that the engine names, apart from that of the pair's ordinary runs.
//
// Each partner of the main system keeps a history of its own there, for the main system's records may have come from
// the other partner since: against a history shared by both partners, a record that one of them has not yet received
// would look deleted. A pass saves no status.
#pragma once

#include <cstdint>
#include <string>

#include "peers/translator_context.h"
#include "translator/run_history.h"

namespace zrbond::standin {

// How the history of a pass is named: this before the name of the pair's ordinary history.
inline constexpr char kThreeWayHistoryPrefix[] = "3way-";

// Whether the engine marked the run as a pass and gave it a history folder.
bool IsThreeWayPass(const TranslatorContext& context);

// The history of the pair whose ordinary history is `name` in `status_folder`.
PairHistory HistoryOfRun(const TranslatorContext& context, const std::string& status_folder, const std::string& name);

// Makes the history folder of a pass and moves its older files back, keeping `kept` of them. Answer 4238 with a text
// when that fails.
TranslatorCode PrepareThreeWayHistory(TranslatorContext& context, const PairHistory& history, int32_t kept);

}  // namespace zrbond::standin
