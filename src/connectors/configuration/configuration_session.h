// Lets a host edit a configuration and have its edits undone: backs the configuration's files up and puts them back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zrbond/base.h"

namespace zrbond {

class CConfigurationMgr;

// Sessions nest, each with backups of its own beside the files. They belong to the configuration on which they were
// begun: while another one is open they do not count.
//
// Operations give SE_E_NOT_INITIALIZED unless the configuration is initialized, and SE_E_FILE_ACCESS when a file
// cannot be copied or replaced. No failure leaves a file or a backup half written.
class CConfigurationSession {
 public:
  explicit CConfigurationSession(CConfigurationMgr& configuration) : configuration_(configuration) {}

  // Opens a session and takes its backups. After a failure no session was opened.
  [[nodiscard]] Result Begin();
  // Goes back to the last backup, it does not commit. When that fails the session and its backups stay, so End can be
  // called again. Succeeds when no session is open.
  [[nodiscard]] Result End();
  bool IsActive() const { return Count() > 0; }

  // These three work on the innermost session; SE_E_NO_CONNECTOR_SESSION when there is none.
  [[nodiscard]] Result Backup();
  // A file that did not exist at the last backup is deleted.
  [[nodiscard]] Result Restore();
  // E_FAIL when a backup cannot be deleted.
  [[nodiscard]] Result DeleteBackups();

  // "tables.ztb" with count 2 gives "tables_bk2.ztb" in the same folder.
  static std::string MakeBackupName(std::string_view path, size_t count);

 private:
  // The names of the files that existed at a session's last backup.
  using Snapshot = std::set<std::string_view>;

  size_t Count() const;
  [[nodiscard]] Result CheckActive() const;
  std::vector<Snapshot>& Sessions();
  std::string LivePath(std::string_view file) const;
  std::string BackupPath(std::string_view file) const;

  CConfigurationMgr& configuration_;
  std::map<std::string, std::vector<Snapshot>> sessions_;  // by configuration identity, innermost last
};

}  // namespace zrbond
