/*
 * Builds the extension for a backup number, and steps a path one backup further by reading the
 * number from its extension.
 */
#include "status_store/history_names.h"

#include <algorithm>

#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

constexpr std::string_view kLatestExtension = ".zhf";
constexpr std::string_view kBackupExtension = ".bk";

}  // namespace

std::string HistoryExtension(int64_t backup_index) {
  if (backup_index < 0) return std::string(kLatestExtension);
  return std::string(kBackupExtension) + std::to_string(backup_index);
}

std::string MakeBackupName(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::string(path);
  const std::string_view extension = path.substr(dot);
  // The min keeps substr within range for an extension shorter than ".bk".
  const std::string_view number = extension.substr(std::min(kBackupExtension.size(), extension.size()));
  // The latest file counts as -1, so "a.zhf" gives "a.bk0" and "a.bk3" gives "a.bk4".
  const int64_t backup_index = extension == kLatestExtension ? -1 : ParseLeadingInt(number);
  return std::string(path.substr(0, dot)) + HistoryExtension(backup_index + 1);
}

}  // namespace zrbond
