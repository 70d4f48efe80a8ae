// The engine session behind ISyncEngine. Its operations are spread over this folder by topic; the comments below name
// the files.
#pragma once

#include <cstdint>
#include <string_view>

#include "connectors/configuration/configuration_manager.h"
#include "connectors/configuration/connector_record_holder.h"
#include "connectors/sessions/session_manager.h"
#include "engine/host_callbacks.h"
#include "engine/parameters/cipher.h"
#include "peers/connector_settings.h"
#include "platform/module.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/runtime_object.h"
#include "runtime/profile/profile.h"
#include "zrbond/sync_engine.h"

namespace zrbond {

// Made with new, since its Release deletes it. It caches nothing but the main system's record: every operation loads
// the profile record that it needs and saves what it changes at once.
class CSyncEngineImpl final : public ISyncEngine {
 public:
  // Looks for the outside modules beside the library, or in `module_folder`.
  CSyncEngineImpl() = default;
  explicit CSyncEngineImpl(std::string_view module_folder) : m_ConfigurationMgr(module_folder) {}

  // lifecycle.cpp
  Result Initialize(const Char* name, const Char* path, uint16_t language_id) override;
  Result Shutdown() override;
  // Shuts a session down that is still initialised, since an owner that only releases would otherwise leave the
  // translator running and its files held for the rest of the process.
  void Release() override;

  // settings.cpp
  Result SetTraceSettings(uint32_t trace_on, uint32_t detail_on, int32_t log_verbosity,
                          int32_t translator_verbosity) override;
  Result GetTraceSettings(uint32_t* trace_on, uint32_t* detail_on, int32_t* log_verbosity,
                          int32_t* translator_verbosity) override;
  Result GetConfigurationName(Char* buffer, int32_t* size) override;
  Result GetLanguageId(uint16_t* language_id) override;
  Result GetConfigurationFolder(Char* buffer, int32_t* size) override;
  Result SetSyncOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2, uint32_t* current) override;
  Result RegisterSyncCallback(ISyncCallback* callback) override;
  Result UnregisterSyncCallback(ISyncCallback* callback) override;

  // parameters/session_parameters.cpp
  Result SetParameter(const Char* prog_id, const Char* name, const Char* value) override;

  // main_system.cpp
  Result UpdateTables(const Char* tables_path, const CategoryMask* categories) override;
  Result SetMainSystem(const Guid* connector) override;
  Result GetMainSystem(Guid* connector, Char* name, int32_t* size) override;
  Result GetSectionCount(uint32_t* count) override;

  // sections/
  Result GetSectionData(int32_t section, ISectionData** data, IDateRange** range) override;
  Result SetSectionData(int32_t section, ISectionData* data, IDateRange* range) override;
  Result GetSectionFileName(const Guid* connector, int32_t section, Char* buffer, int32_t* size) override;
  Result SetSectionFileName(const Guid* connector, int32_t section, const Char* file_name) override;
  Result SetSectionConnector(int32_t section, const Guid* partner) override;
  Result GetFolderMap(int32_t section, IFolderMap** map) override;
  Result GetFieldMap(int32_t section, IFieldMap** map) override;
  Result GetFilterList(int32_t section, IFilterList** filters) override;

  // queries/sessions.cpp
  Result BeginConnectorSession(const Guid* connector, int32_t role) override;
  Result IsConnectorSessionOpen(const Guid* connector, int32_t role) override;
  Result EndConnectorSession(const Guid* connector, int32_t role) override;
  Result BackupConfiguration() override;

  // queries/descriptions.cpp
  Result GetConnectorList(IConnectorList** connectors) override;
  Result GetFolderList(const Guid* connector, int32_t type, int32_t subtype, IFolderList** folders) override;
  Result QueryFieldValues(const Guid* connector, IConnectorField* field, IFieldValueList** values) override;

  // queries/users.cpp
  Result QueryUser(const Guid* connector, Char* buffer, int32_t* size) override;
  Result QueryUserFlags(const Guid* connector, uint32_t* flags) override;
  Result QueryUserList(const Guid* connector, IUserList** users) override;
  Result SetUserNameForConnector(const Guid* connector, const Char* user_name) override;

  // queries/options.cpp
  Result QueryConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                               IConnectorOptionsList** options) override;
  Result SetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name,
                                  const Char* value) override;
  Result GetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name, Char* buffer,
                                  int32_t* size) override;
  Result GetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, void* buffer,
                                int32_t* size) override;
  Result SetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, const void* data,
                                int32_t size) override;
  Result ConnectorOptions(const Guid* connector, uint32_t value, uint16_t first, uint16_t second) override;

  // queries/validation.cpp
  Result IsValidSectionToConfigure(const Guid* connector, int32_t type, int32_t subtype) override;
  Result ValidateConfiguration(const Guid* connector) override;
  Result ValidateSectionConfiguration(const Guid* connector, int32_t type, int32_t subtype) override;

  // run/
  Result Synchronize(int32_t section, const Char* text) override;
  Result SynchronizeAll(const Char* text) override;
  Result GetConnectorDataAccess(const Guid* connector, int32_t type, int32_t subtype,
                                IConnectorDataAccess** access) override;

  // outcome.cpp
  Result GetSyncStatus(ISyncStatus** status) override;
  Result GetSyncSummary(int32_t section, ISyncSummary** summary) override;

  // The deleting destructor's numbered slot: runs the destructor, and frees the object with kDestroyAndFree.
  static constexpr uint32_t kDestroyAndFree = 0x1;
  virtual void Destroy(uint32_t flags) {
    if (flags & kDestroyAndFree) {
      delete this;
    } else {
      this->~CSyncEngineImpl();
    }
  }
  virtual ~CSyncEngineImpl() = default;

  // The rest is for the other classes of this library.

  CConfigurationMgr& configuration() { return m_ConfigurationMgr; }
  TranslatorContext& context() { return *m_ConfigurationMgr.GetTranslatorContext(); }
  CSessionManager& sessions() { return m_SessionManager; }
  HostCallbacks& callbacks() { return m_Callbacks; }
  // Null until a main system has been chosen. It moves when the tables are updated or a section is paired.
  const System* main_system() const { return m_ConnectorRecordHolder.system(); }

  // Sets the profile's path, and its header from the main system, which must be there.
  void DescribeProfile(CZRXProfile* profile) const;

  // Sets the parameter that tells the connectors a section's direction. A failure to store it is a lost setting.
  Result PublishDirection(int32_t type, int32_t subtype, int32_t direction, bool extended);

  // Builds and stores the default value maps of a paired section.
  Result MapDefaultFields(int32_t section);

 private:
  // Runs the body of an operation that needs an initialised session.
  template <typename Body>
  Result WhenInitialized(Body&& body) {
    return m_ConfigurationMgr.IsInitialized() ? Guarded(body) : SE_E_NOT_INITIALIZED;
  }

  // lifecycle.cpp
  Result Start();
  Result StartTranslator();
  void ShutdownForRelease();
  void ReleaseConfiguration();

  // main_system.cpp
  Result LoadSystemTables();
  Result BuildApplicationList();
  Result SyncProfileWithSystem();
  // SE_E_NO_SYSTEM_RECORD when the profile holds no configuration for the main system; a profile that cannot be read
  // is a failure of its own.
  Result CheckConfiguredProfile() const;
  // SE_E_NO_SYSTEM_RECORD or SE_E_INDEX_OUT_OF_RANGE unless the main system has that section.
  Result CheckSectionIndex(int32_t section) const;

  // sections/
  struct Pairing;
  Result ClearPairing(int32_t section);
  Result PlanPairing(int32_t section, const Guid& partner, Pairing* pairing);
  Result StorePairing(int32_t section, const Pairing& pairing, CZRXProfile* profile);
  Result MapDefaultFolders(int32_t section);
  Result LoadSectionFileName(const Guid& connector, int32_t section, CZRXProfile* profile, CountedString** file_name);
  Result FindPartnerOfSection(int32_t section, const void* output, int16_t* partner_id);

  // queries/
  Result FindUserSession(const Guid* connector, ConnectorLink* link);
  Result FindSectionSession(const Guid* connector, int32_t type, int32_t subtype, ConnectorLink* link);
  ConnectorCaller CallerFor(const Guid& connector, const ConnectorLink& link);
  template <typename Request, typename... Rest>
  Result CallOptionEntryPoint(ConnectorEntryPoint<Request*, Rest...> entry_point, const Guid* connector, int32_t type,
                              int32_t subtype, Request* request, Rest... rest);
  Result CheckSectionWithConnector(ConnectorEntryPoint<SectionRequest*> entry_point, const AnswerRules& rules,
                                   const Guid* connector, int32_t type, int32_t subtype);

  CConfigurationMgr m_ConfigurationMgr;
  platform::Module m_hLoggingDll;
  CConnectorRecordHolder m_ConnectorRecordHolder;  // the main system
  CSessionManager m_SessionManager{m_ConfigurationMgr, TranslatorRequestCallback};
  HostCallbacks m_Callbacks{*m_ConfigurationMgr.GetTranslatorContext()};
  CRuntimeObject m_RuntimeObject;  // the root of the objects that were handed out
  uint16_t m_LanguageId = kDefaultLanguageId;
  CipherKey m_CipherKey{};
};

}  // namespace zrbond
