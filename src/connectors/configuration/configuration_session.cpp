#include "connectors/configuration/configuration_session.h"

#include <array>
#include <utility>

#include "bridge/translator.h"
#include "connectors/configuration/configuration_manager.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

// The value maps are not among them, so they stay as they are when a session ends.
constexpr std::array<std::string_view, 5> kConfigurationFiles = {"tables.ztb", "zrbond.zpf", "tables.caf",
                                                                 "ProdInfo.cfg", "Filters.zr"};

bool CanReplace(const std::string& path) {
  platform::File file;
  const platform::Error error = file.Open(path, platform::OpenMode::kReadWrite, platform::Sharing::kNone);
  return error == platform::Error::kOk || platform::IsNotFound(error);
}

// Copies files in two steps, so that an unreadable source, a target in use or a full disk shows before any target is
// touched. The files refer to each other, and half a set would be of no use.
class StagedCopies {
 public:
  [[nodiscard]] Result Stage(const std::string& source, std::string target) {
    if (!CanReplace(target)) return SE_E_FILE_ACCESS;
    platform::TemporaryFile copy;
    // A read-only backup could be neither refreshed nor deleted.
    if (copy.CreateIn(platform::FolderOf(target), "ZBK") != platform::Error::kOk ||
        platform::CopyFileTo(source, copy.path(), platform::IfExists::kReplace) != platform::Error::kOk ||
        platform::SetReadOnly(copy.path(), false) != platform::Error::kOk) {
      return SE_E_FILE_ACCESS;
    }
    copies_.push_back({std::move(copy), std::move(target)});
    return kOk;
  }

  // Calls `placed` with the position of each copy that has replaced its target.
  template <typename Placed>
  [[nodiscard]] Result Commit(Placed&& placed) {
    for (size_t i = 0; i < copies_.size(); ++i) {
      Copy& copy = copies_[i];
      if (platform::RenameFile(copy.file.path(), copy.target, platform::IfExists::kReplace) != platform::Error::kOk) {
        return SE_E_FILE_ACCESS;
      }
      copy.file.Release();
      placed(i);
    }
    return kOk;
  }

 private:
  struct Copy {
    platform::TemporaryFile file;
    std::string target;
  };

  std::vector<Copy> copies_;
};

// Only a file that is known to be absent counts as missing: Restore deletes what was.
bool IsMissing(const std::string& path) {
  platform::FileInfo info;
  return platform::IsNotFound(platform::QueryFile(path, &info));
}

bool RemoveIfPresent(const std::string& path) {
  const platform::Error error = platform::RemoveFile(path);
  return error == platform::Error::kOk || platform::IsNotFound(error);
}

// A file that has not changed is left alone, so one that is read-only does not stand in the way.
bool HaveSameBytes(const std::string& first_path, const std::string& second_path) {
  std::string first;
  std::string second;
  return platform::ReadWholeFile(first_path, &first) == platform::Error::kOk &&
         platform::ReadWholeFile(second_path, &second) == platform::Error::kOk && first == second;
}

}  // namespace

Result CConfigurationSession::Begin() {
  if (!configuration_.IsInitialized()) return SE_E_NOT_INITIALIZED;
  Sessions().emplace_back();
  const Result result = Guarded([&] { return Backup(); });
  if (Failed(result)) {
    for (const std::string_view file : Sessions().back()) RemoveIfPresent(BackupPath(file));
    Sessions().pop_back();
  }
  return result;
}

Result CConfigurationSession::End() {
  if (!configuration_.IsInitialized()) return SE_E_NOT_INITIALIZED;
  if (!IsActive()) return kOk;
  RETURN_IF_FAILED(Restore());
  const Result deleted = DeleteBackups();
  Sessions().pop_back();
  return deleted;
}

Result CConfigurationSession::Backup() {
  RETURN_IF_FAILED(CheckActive());
  const ScopedTablesClosed tables_closed(configuration_.GetTranslatorContext());

  StagedCopies copies;
  std::vector<std::string_view> present;
  for (const std::string_view file : kConfigurationFiles) {
    if (IsMissing(LivePath(file))) continue;
    RETURN_IF_FAILED(copies.Stage(LivePath(file), BackupPath(file)));
    present.push_back(file);
  }
  Snapshot& snapshot = Sessions().back();
  RETURN_IF_FAILED(copies.Commit([&](size_t position) { snapshot.insert(present[position]); }));
  snapshot = Snapshot(present.begin(), present.end());
  return kOk;
}

Result CConfigurationSession::Restore() {
  RETURN_IF_FAILED(CheckActive());
  const ScopedTablesClosed tables_closed(configuration_.GetTranslatorContext());
  const Snapshot& snapshot = Sessions().back();

  StagedCopies copies;
  for (const std::string_view file : snapshot) {
    if (!HaveSameBytes(BackupPath(file), LivePath(file)))
      RETURN_IF_FAILED(copies.Stage(BackupPath(file), LivePath(file)));
  }
  RETURN_IF_FAILED(copies.Commit([](size_t) {}));
  for (const std::string_view file : kConfigurationFiles) {
    if (!snapshot.contains(file) && !RemoveIfPresent(LivePath(file))) return SE_E_FILE_ACCESS;
  }
  return kOk;
}

Result CConfigurationSession::DeleteBackups() {
  RETURN_IF_FAILED(CheckActive());
  for (const std::string_view file : kConfigurationFiles) {
    if (!RemoveIfPresent(BackupPath(file))) return E_FAIL;
  }
  return kOk;
}

std::string CConfigurationSession::MakeBackupName(std::string_view path, size_t count) {
  const platform::PathParts parts = platform::SplitPath(path);
  return parts.drive + parts.folder + parts.base_name + "_bk" + std::to_string(count) + parts.extension;
}

size_t CConfigurationSession::Count() const {
  const auto found = sessions_.find(configuration_.GetIdentity());
  return found == sessions_.end() ? 0 : found->second.size();
}

Result CConfigurationSession::CheckActive() const {
  if (!configuration_.IsInitialized()) return SE_E_NOT_INITIALIZED;
  return IsActive() ? kOk : SE_E_NO_CONNECTOR_SESSION;
}

std::vector<CConfigurationSession::Snapshot>& CConfigurationSession::Sessions() {
  return sessions_[configuration_.GetIdentity()];
}

std::string CConfigurationSession::LivePath(std::string_view file) const {
  return platform::JoinPath(configuration_.GetFilesFolder(), file);
}

std::string CConfigurationSession::BackupPath(std::string_view file) const {
  return MakeBackupName(LivePath(file), Count());
}

}  // namespace zrbond
