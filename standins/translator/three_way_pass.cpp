/*
 * Decides whether a run is a pass of a three-way synchronization, and by that where its history
 * lies and how its folder is prepared.
 */
#include "translator/three_way_pass.h"

#include "runtime/files/files.h"
#include "translator/connector_stores.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {

// The flag alone is not enough: with a null or empty path the run counts as an ordinary one.
bool IsThreeWayPass(const TranslatorContext& context) {
  return (context.run_flags & kRunThreeWay) && context.history_path && *context.history_path;
}

PairHistory HistoryOfRun(const TranslatorContext& context, const std::string& status_folder, const std::string& name) {
  if (!IsThreeWayPass(context)) return PairHistory(status_folder, name);
  return PairHistory(context.history_path, kThreeWayHistoryPrefix + name);
}

// Call it only for a pass, since history_path is used unchecked. The folder is made first, because
// the files are moved within it.
TranslatorCode PrepareThreeWayHistory(TranslatorContext& context, const PairHistory& history, int32_t kept) {
  if (IsFailure(ZRUTCreateDirectoryPath(context.history_path))) {
    return ReportToHost(context, SE_E_FILE_ACCESS,
                        std::string("The three-way history folder ") + context.history_path + " cannot be made.");
  }
  if (!history.Rotate(kept)) {
    return ReportToHost(context, SE_E_FILE_ACCESS,
                        "The history files cannot be renamed; a result may still hold them.");
  }
  return TranslatorCode::kOk;
}

}  // namespace zrbond::standin
