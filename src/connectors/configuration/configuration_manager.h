// Where a configuration lives, its lock, and the state that all parts of an engine session share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "peers/translator_context.h"
#include "platform/memory.h"
#include "platform/named_mutex.h"
#include "runtime/memory/global_memory.h"
#include "zrbond/base.h"

namespace zrbond {

// An engine session owns one for its whole life and may open and close it any number of times. Names and paths are
// UTF-8; they are empty before the first Open and stay as they were after Close.
class CConfigurationMgr {
 public:
  // Looks for the outside modules beside the library, or in `module_folder`.
  CConfigurationMgr();
  explicit CConfigurationMgr(std::string_view module_folder);
  CConfigurationMgr(const CConfigurationMgr&) = delete;
  CConfigurationMgr& operator=(const CConfigurationMgr&) = delete;
  ~CConfigurationMgr();

  // Takes the configuration's lock without waiting, sets the paths and zeroes the context. It creates nothing on disk
  // and does not set the initialized flag. A failure changes nothing: SE_E_NULL_POINTER, that of ValidateName, or
  // SE_E_CONFIGURATION_IN_USE when any session has that configuration open or this one has any.
  [[nodiscard]] Result Open(const Char* name, const Char* folder);
  // Frees the application list, the three-way history path and the last connector error text, clears the initialized
  // flag and gives up the lock.
  void Close();

  // SE_E_BAD_CONFIGURATION_NAME for names that are missing, too long, not a plain file name (platform::
  // IsPlainFileName) or not well-formed UTF-16, or where a file is in the way; SE_E_CREATE_FOLDER_FAILED for an empty
  // folder and SE_E_CONVERSION_FAILED for one that is not well-formed UTF-16.
  [[nodiscard]] static Result ValidateName(const Char* name, const Char* folder);

  // Set by the engine once the translator runs.
  bool IsInitialized() const { return initialized_; }
  void SetInitialized(bool initialized) { initialized_ = initialized; }

  // A bit that is both set and cleared ends cleared. `current`, unless null, receives the two words.
  void SetOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2, uint32_t* current);
  uint32_t option_word1() const { return option_word1_; }
  uint32_t option_word2() const { return option_word2_; }

  // The same address for the manager's whole life. The open tables are the context's `tables`.
  TranslatorContext* GetTranslatorContext() { return &context_; }

  // The application list, a block of TranslatorApplicationEntry that the manager owns, and its number of entries.
  platform::GlobalHandle GetTablesHandle() const { return application_list_.get(); }
  uint32_t GetTablesSize() const { return application_count_; }
  void SetTablesHandle(platform::GlobalHandle list, uint32_t count);
  void FreeTablesHandle();

  // Hands the translator the history folder of a three-way pass, as the context's `history_path_handle` and
  // `history_path`; the manager owns the block. An empty block takes the path away.
  void SetHistoryPath(OwnedGlobal block);

  const std::string& GetConfigurationName() const { return name_; }
  // The folder that holds configurations, as platform::CanonicalPath spells the one given to Open.
  const std::string& GetConfigurationFolder() const { return folder_; }
  // This configuration's own folder in it, "<name>.cfg", canonical as well.
  const std::string& GetFilesFolder() const { return files_folder_; }
  const std::string& GetTablesPath() const { return tables_path_; }
  const std::string& GetProfilePath() const { return profile_path_; }
  // With its closing separator.
  const std::string& GetModuleFolder() const { return module_folder_; }

  // The history folder of a three-way synchronization.
  const std::string& GetExtraPath() const { return extra_path_; }
  void SetExtraPath(std::string path) { extra_path_ = std::move(path); }

  // Tells configurations apart: the same whenever the same one is opened, however its name and folder are spelled.
  const std::string& GetIdentity() const { return identity_; }
  // Whether the configuration's folder is still the one whose lock is held. A link that led nowhere at Open may lead
  // to another configuration once that one's folder is made, and then this one's lock guards nothing.
  bool ReachesLockedFolder() const;

 private:
  static constexpr uint32_t kInitialOptionWord2 = 8;

  [[nodiscard]] Result Lock(std::string_view identity);
  void RemoveLeftovers() const;

  bool initialized_ = false;
  std::string name_;
  std::string folder_;
  std::string files_folder_;
  std::string tables_path_;
  std::string profile_path_;
  std::string module_folder_;
  std::string extra_path_;
  std::string identity_;
  TranslatorContext context_{};
  OwnedGlobal application_list_;
  OwnedGlobal history_path_;
  uint32_t application_count_ = 0;
  platform::NamedMutex lock_;
  uint32_t option_word1_ = 0;
  uint32_t option_word2_ = kInitialOptionWord2;
};

}  // namespace zrbond
