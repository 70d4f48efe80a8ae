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
  [[nodiscard]] Result Initialize(const Char* name, const Char* path, uint16_t language_id) override;
  [[nodiscard]] Result Shutdown() override;
  // Shuts a session down that is still initialised, since an owner that only releases would otherwise leave the
  // translator running and its files held for the rest of the process.
  void Release() override;

  // settings.cpp
  [[nodiscard]] Result SetTraceSettings(uint32_t trace_on, uint32_t detail_on, int32_t log_verbosity,
                                        int32_t translator_verbosity) override;
  [[nodiscard]] Result GetTraceSettings(uint32_t* trace_on, uint32_t* detail_on, int32_t* log_verbosity,
                                        int32_t* translator_verbosity) override;
  [[nodiscard]] Result GetConfigurationName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetLanguageId(uint16_t* language_id) override;
  [[nodiscard]] Result GetConfigurationFolder(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result SetSyncOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2,
                                      uint32_t* current) override;
  [[nodiscard]] Result RegisterSyncCallback(ISyncCallback* callback) override;
  [[nodiscard]] Result UnregisterSyncCallback(ISyncCallback* callback) override;

  // parameters/session_parameters.cpp
  [[nodiscard]] Result SetParameter(const Char* prog_id, const Char* name, const Char* value) override;

  // main_system.cpp
  [[nodiscard]] Result UpdateTables(const Char* tables_path, const CategoryMask* categories) override;
  [[nodiscard]] Result SetMainSystem(const Guid* connector) override;
  [[nodiscard]] Result GetMainSystem(Guid* connector, Char* name, int32_t* size) override;
  [[nodiscard]] Result GetSectionCount(uint32_t* count) override;

  // sections/
  [[nodiscard]] Result GetSectionData(int32_t section, ISectionData** data, IDateRange** range) override;
  [[nodiscard]] Result SetSectionData(int32_t section, ISectionData* data, IDateRange* range) override;
  [[nodiscard]] Result GetSectionFileName(const Guid* connector, int32_t section, Char* buffer, int32_t* size) override;
  [[nodiscard]] Result SetSectionFileName(const Guid* connector, int32_t section, const Char* file_name) override;
  [[nodiscard]] Result SetSectionConnector(int32_t section, const Guid* partner) override;
  [[nodiscard]] Result GetFolderMap(int32_t section, IFolderMap** map) override;
  [[nodiscard]] Result GetFieldMap(int32_t section, IFieldMap** map) override;
  [[nodiscard]] Result GetFilterList(int32_t section, IFilterList** filters) override;

  // queries/sessions.cpp
  [[nodiscard]] Result BeginConnectorSession(const Guid* connector, int32_t role) override;
  [[nodiscard]] Result IsConnectorSessionOpen(const Guid* connector, int32_t role) override;
  [[nodiscard]] Result EndConnectorSession(const Guid* connector, int32_t role) override;
  [[nodiscard]] Result BackupConfiguration() override;

  // queries/descriptions.cpp
  [[nodiscard]] Result GetConnectorList(IConnectorList** connectors) override;
  [[nodiscard]] Result GetFolderList(const Guid* connector, int32_t type, int32_t subtype,
                                     IFolderList** folders) override;
  [[nodiscard]] Result QueryFieldValues(const Guid* connector, IConnectorField* field,
                                        IFieldValueList** values) override;

  // queries/users.cpp
  [[nodiscard]] Result QueryUser(const Guid* connector, Char* buffer, int32_t* size) override;
  [[nodiscard]] Result QueryUserFlags(const Guid* connector, uint32_t* flags) override;
  [[nodiscard]] Result QueryUserList(const Guid* connector, IUserList** users) override;
  [[nodiscard]] Result SetUserNameForConnector(const Guid* connector, const Char* user_name) override;

  // queries/options.cpp
  [[nodiscard]] Result QueryConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                                             IConnectorOptionsList** options) override;
  [[nodiscard]] Result SetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name,
                                                const Char* value) override;
  [[nodiscard]] Result GetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name,
                                                Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, void* buffer,
                                              int32_t* size) override;
  [[nodiscard]] Result SetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, const void* data,
                                              int32_t size) override;
  [[nodiscard]] Result ConnectorOptions(const Guid* connector, uint32_t value, uint16_t first,
                                        uint16_t second) override;

  // queries/validation.cpp
  [[nodiscard]] Result IsValidSectionToConfigure(const Guid* connector, int32_t type, int32_t subtype) override;
  [[nodiscard]] Result ValidateConfiguration(const Guid* connector) override;
  [[nodiscard]] Result ValidateSectionConfiguration(const Guid* connector, int32_t type, int32_t subtype) override;

  // run/
  [[nodiscard]] Result Synchronize(int32_t section, const Char* text) override;
  [[nodiscard]] Result SynchronizeAll(const Char* text) override;
  [[nodiscard]] Result GetConnectorDataAccess(const Guid* connector, int32_t type, int32_t subtype,
                                              IConnectorDataAccess** access) override;

  // outcome.cpp
  [[nodiscard]] Result GetSyncStatus(ISyncStatus** status) override;
  [[nodiscard]] Result GetSyncSummary(int32_t section, ISyncSummary** summary) override;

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
  HostCallbacks& callbacks() { return callbacks_; }
  // Null until a main system has been chosen. It moves when the tables are updated or a section is paired.
  const System* main_system() const { return m_ConnectorRecordHolder.system(); }

  // Sets the profile's path, and its header from the main system, which must be there.
  void DescribeProfile(CZRXProfile* profile) const;

  // Sets the parameter that tells the connectors a section's direction. A failure to store it is a lost setting.
  [[nodiscard]] Result PublishDirection(int32_t type, int32_t subtype, int32_t direction, bool extended);

  // Builds and stores the default value maps of a paired section.
  [[nodiscard]] Result MapDefaultFields(int32_t section);

 private:
  // Runs the body of an operation that needs an initialised session.
  template <typename Body>
  [[nodiscard]] Result WhenInitialized(Body&& body) {
    return m_ConfigurationMgr.IsInitialized() ? Guarded(body) : SE_E_NOT_INITIALIZED;
  }

  // lifecycle.cpp
  [[nodiscard]] Result Start();
  [[nodiscard]] Result StartTranslator();
  void ShutdownForRelease();
  void ReleaseConfiguration();

  // main_system.cpp
  [[nodiscard]] Result LoadSystemTables();
  [[nodiscard]] Result BuildApplicationList();
  [[nodiscard]] Result SyncProfileWithSystem();
  // SE_E_NO_SYSTEM_RECORD when the profile holds no configuration for the main system; a profile that cannot be read
  // is a failure of its own.
  [[nodiscard]] Result CheckConfiguredProfile() const;
  // SE_E_NO_SYSTEM_RECORD or SE_E_INDEX_OUT_OF_RANGE unless the main system has that section.
  [[nodiscard]] Result CheckSectionIndex(int32_t section) const;

  // sections/
  struct Pairing;
  [[nodiscard]] Result ClearPairing(int32_t section);
  [[nodiscard]] Result PlanPairing(int32_t section, const Guid& partner, Pairing* pairing);
  [[nodiscard]] Result StorePairing(int32_t section, const Pairing& pairing, CZRXProfile* profile);
  [[nodiscard]] Result MapDefaultFolders(int32_t section);
  [[nodiscard]] Result LoadSectionFileName(const Guid& connector, int32_t section, CZRXProfile* profile,
                                           CountedString** file_name);
  [[nodiscard]] Result FindPartnerOfSection(int32_t section, const void* output, int16_t* partner_id);

  // queries/
  [[nodiscard]] Result FindUserSession(const Guid* connector, ConnectorLink* link);
  [[nodiscard]] Result FindSectionSession(const Guid* connector, int32_t type, int32_t subtype, ConnectorLink* link);
  ConnectorCaller CallerFor(const Guid& connector, const ConnectorLink& link);
  template <typename Request, typename... Rest>
  [[nodiscard]] Result CallOptionEntryPoint(ConnectorEntryPoint<Request*, Rest...> entry_point, const Guid* connector,
                                            int32_t type, int32_t subtype, Request* request, Rest... rest);
  [[nodiscard]] Result CheckSectionWithConnector(ConnectorEntryPoint<SectionRequest*> entry_point,
                                                 const AnswerRules& rules, const Guid* connector, int32_t type,
                                                 int32_t subtype);

  CConfigurationMgr m_ConfigurationMgr;
  platform::Module m_hLoggingDll;
  CConnectorRecordHolder m_ConnectorRecordHolder;  // the main system
  CSessionManager m_SessionManager{m_ConfigurationMgr, TranslatorRequestCallback};
  HostCallbacks callbacks_{*m_ConfigurationMgr.GetTranslatorContext()};
  CRuntimeObject m_RuntimeObject;  // the root of the objects that were handed out
  uint16_t m_LanguageId = kDefaultLanguageId;
  CipherKey cipher_key_{};
};

}  // namespace zrbond
