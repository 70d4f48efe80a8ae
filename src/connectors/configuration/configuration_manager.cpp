#include "connectors/configuration/configuration_manager.h"

#include <algorithm>

#include "connectors/sessions/connector_call.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/memory/global_memory.h"

namespace zrbond {
namespace {

constexpr size_t kMaxPathLength = 259;
constexpr char kFolderExtension[] = ".cfg";
constexpr char kTablesFileName[] = "Tables.ztb";
constexpr char kProfileFileName[] = "zrbond.zpf";

bool IsBlockedByFile(const std::string& path) { return platform::PathExists(path) && !platform::IsFolder(path); }

// "c:\data\zrdata.cfg" gives "C:?DATA?ZRDATA", which other modules take for the same configuration. A mutex name may
// not hold a backslash. The files folder is canonical, so a link to another configuration's folder names that one.
std::string IdentityOf(std::string_view files_folder) {
  std::string_view folder = files_folder;
  const std::string_view extension = std::string_view(kFolderExtension);
  if (folder.size() > extension.size() &&
      platform::EqualsIgnoreCase(folder.substr(folder.size() - extension.size()), extension)) {
    folder.remove_suffix(extension.size());
  }
  std::string identity = platform::UpperCase(folder);
  std::replace_if(identity.begin(), identity.end(), platform::IsPathSeparator, '?');
  return identity;
}

// Windows refuses a longer mutex name. The end is kept, since that is where neighbouring configurations differ.
std::string_view LockNameOf(std::string_view identity) {
  return identity.substr(identity.size() - std::min(identity.size(), kMaxPathLength));
}

}  // namespace

CConfigurationMgr::CConfigurationMgr() : CConfigurationMgr(platform::FolderOf(platform::ThisModulePath())) {}

CConfigurationMgr::CConfigurationMgr(std::string_view module_folder)
    : module_folder_(platform::JoinPath(module_folder, "")) {}

CConfigurationMgr::~CConfigurationMgr() { Close(); }

Result CConfigurationMgr::ValidateName(const Char* name, const Char* folder) {
  if (!name || !folder) return SE_E_BAD_CONFIGURATION_NAME;
  const std::u16string_view name_text = name;
  const std::u16string_view folder_text = folder;
  if (folder_text.empty()) return SE_E_CREATE_FOLDER_FAILED;
  // A name that is not one plain file name would put the configuration's files somewhere else than in the folder.
  if (!platform::IsValidUtf16(name_text) || name_text.size() + folder_text.size() > kMaxPathLength) {
    return SE_E_BAD_CONFIGURATION_NAME;
  }
  const std::string utf8_name = platform::Utf16ToUtf8(name_text);
  if (!platform::IsPlainFileName(utf8_name)) return SE_E_BAD_CONFIGURATION_NAME;
  if (!platform::IsValidUtf16(folder_text)) return SE_E_CONVERSION_FAILED;
  const std::string path = platform::JoinPath(platform::Utf16ToUtf8(folder_text), utf8_name);
  return IsBlockedByFile(path) || IsBlockedByFile(path + kFolderExtension) ? SE_E_BAD_CONFIGURATION_NAME : kOk;
}

Result CConfigurationMgr::Open(const Char* name, const Char* folder) {
  if (!name || !folder) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(ValidateName(name, folder));
  if (lock_.is_open()) return SE_E_CONFIGURATION_IN_USE;

  // Whatever can run out of memory comes before the lock is taken.
  // Every module is handed these paths, so that all of them meet the same files and locks however the host spelled
  // the folder.
  std::string new_name = platform::Utf16ToUtf8(name);
  std::string new_folder = platform::CanonicalPath(platform::Utf16ToUtf8(folder));
  std::string files_folder = platform::CanonicalPath(platform::JoinPath(new_folder, new_name + kFolderExtension));
  std::string identity = IdentityOf(files_folder);
  std::string tables_path = platform::JoinPath(files_folder, kTablesFileName);
  std::string profile_path = platform::JoinPath(files_folder, kProfileFileName);
  RETURN_IF_FAILED(Lock(identity));

  name_ = std::move(new_name);
  folder_ = std::move(new_folder);
  identity_ = std::move(identity);
  files_folder_ = std::move(files_folder);
  tables_path_ = std::move(tables_path);
  profile_path_ = std::move(profile_path);
  context_ = {};
  RemoveLeftovers();
  return kOk;
}

bool CConfigurationMgr::ReachesLockedFolder() const {
  return lock_.is_open() && IdentityOf(platform::CanonicalPath(files_folder_)) == identity_;
}

// Now that no other session of the configuration can be writing them. The temporary folder is shared with every other
// configuration, so there only what nobody has touched for long goes.
void CConfigurationMgr::RemoveLeftovers() const {
  constexpr platform::FileTime kHour = 3600 * platform::kFileTimeSecond;
  constexpr std::string_view kOwnPrefixes[] = {"~", "ZTB", "ZBK", "filters"};
  for (const std::string& folder : {files_folder_, platform::JoinPath(folder_, name_)}) {
    for (const std::string_view prefix : kOwnPrefixes) platform::RemoveLeftovers(folder, prefix);
  }
  const std::string temporary = platform::TemporaryFolder();
  if (!temporary.empty()) platform::RemoveLeftovers(temporary, "ZTB", platform::Now() - kHour);
}

// The mutex's existence is the lock: waiting for it would let a second session of the same thread in.
Result CConfigurationMgr::Lock(std::string_view identity) {
  platform::NamedMutex mutex;
  bool existed = false;
  if (mutex.OpenOwned(LockNameOf(identity), &existed) != platform::Error::kOk || existed) {
    return SE_E_CONFIGURATION_IN_USE;
  }
  lock_ = std::move(mutex);
  return kOk;
}

void CConfigurationMgr::Close() {
  FreeTablesHandle();
  SetHistoryPath({});
  FreeReportedErrorText(context_);
  initialized_ = false;
  if (lock_.is_open()) IgnoreFailure(lock_.Unlock(), "a closing configuration has no one left to tell");
  IgnoreFailure(lock_.Close(), "the handle is gone whatever the result");
}

void CConfigurationMgr::SetOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2, uint32_t* current) {
  option_word1_ = (option_word1_ | set1) & ~clear1;
  option_word2_ = (option_word2_ | set2) & ~clear2;
  if (!current) return;
  current[0] = option_word1_;
  current[1] = option_word2_;
}

void CConfigurationMgr::SetTablesHandle(platform::GlobalHandle list, uint32_t count) {
  FreeTablesHandle();
  application_list_.reset(list);
  application_count_ = count;
}

void CConfigurationMgr::FreeTablesHandle() {
  application_list_.reset();
  application_count_ = 0;
}

void CConfigurationMgr::SetHistoryPath(OwnedGlobal block) {
  history_path_ = std::move(block);
  context_.history_path_handle = history_path_.get();
  context_.history_path = history_path_ ? static_cast<char*>(history_path_.get_deleter().address) : nullptr;
}

}  // namespace zrbond
