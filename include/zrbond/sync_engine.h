// The engine session: a host's way into the library.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

class IConnectorDataAccess;
class IConnectorField;
class IConnectorList;
class IConnectorOptionsList;
class IDateRange;
class IFieldMap;
class IFieldValueList;
class IFilterList;
class IFolderList;
class IFolderMap;
class ISectionData;
class ISyncCallback;
class ISyncStatus;
class ISyncSummary;
class IUserList;
struct CategoryMask;

// US English, the language of a new session.
inline constexpr uint16_t kDefaultLanguageId = 1033;

// What a connector session is begun for.
inline constexpr int32_t kRoleGeneral = 1;
inline constexpr int32_t kRoleFields = 2;
inline constexpr int32_t kRoleFolders = 3;
inline constexpr int32_t kRoleOptions = 4;  // options and validation
inline constexpr int32_t kRoleUsers = 5;
inline constexpr int32_t kRoleMainSystem = 7;     // makes the connector the main system and includes kRoleFolders
inline constexpr int32_t kRoleConfiguration = 8;  // needs no connector; backs the configuration's files up

// Bits of the first sync option word. What a translate mode or flag brings about is up to the translator engine.
inline constexpr uint32_t kOption1TranslateMode2 = 0x4000000;

// Bits of the second sync option word, which starts as kOption2NoTranslatorFlag24.
inline constexpr uint32_t kOption2TranslatorFlag23 = 0x2;
inline constexpr uint32_t kOption2NoTranslatorFlag24 = 0x8;
inline constexpr uint32_t kOption2ThreeWay = 0x40;  // this and the four passes are IThreeWaySync's to set
inline constexpr uint32_t kOption2ThreeWayPass1 = 0x80;
inline constexpr uint32_t kOption2ThreeWayPass2 = 0x100;
inline constexpr uint32_t kOption2ThreeWayPass3 = 0x200;
inline constexpr uint32_t kOption2ThreeWayPass4 = 0x400;
inline constexpr uint32_t kOption2TranslatorValue41 = 0x800;
inline constexpr uint32_t kOption2OneWayOnce = 0x1000;  // translate mode 0x26 for a one-way pair; a run clears it

// One configuration (its tables, profile and filters) and the connectors that it synchronizes. Use a session from one
// thread at a time; sessions on different configurations are independent.
//
// Unless its comment says otherwise, an operation
//   - answers SE_E_NOT_INITIALIZED outside Initialize ... Shutdown, and SE_E_NULL_POINTER for a missing pointer;
//   - takes a `section` as an index into the main system's sections (SE_E_INDEX_OUT_OF_RANGE);
//   - hands a text out through a buffer and a `size` in characters, terminator included, which receives the size
//     needed (SE_E_BUFFER_TOO_SMALL when it was smaller);
//   - hands out objects that the caller releases.
class ISyncEngine {
 public:
  // The trace settings of the option file. Both work without Initialize.
  [[nodiscard]] virtual Result SetTraceSettings(uint32_t trace_on, uint32_t detail_on, int32_t log_verbosity,
                                                int32_t translator_verbosity) = 0;
  [[nodiscard]] virtual Result GetTraceSettings(uint32_t* trace_on, uint32_t* detail_on, int32_t* log_verbosity,
                                                int32_t* translator_verbosity) = 0;

  // Opens and locks the configuration "<path>/<name>.cfg", creating its folders. A null name means "ZRDATA", a null
  // path the library's folder. The path is used in its canonical form (absolute, links followed), so that every
  // spelling of one folder reaches one configuration. SE_S_NEW_CONFIGURATION is a success that says the configuration
  // is not set up yet (no tables, or no main system, as when a first setup was cut short): call UpdateTables and
  // SetMainSystem next. SE_E_CONFIGURATION_IN_USE when the configuration is open elsewhere or this session is already
  // initialised; SE_E_BAD_CONFIGURATION_NAME for a name that is not one plain file name (a separator, "." or "..", a
  // control character or one that Windows refuses, a device name such as CON, a closing dot or blank, a lone
  // surrogate); SE_E_CREATE_FOLDER_FAILED for an empty path or one that cannot be created; also
  // SE_E_LOGGING_DLL_NOT_LOADED and SE_E_LOAD_LIBRARY_FAILED. A failure leaves nothing locked.
  [[nodiscard]] virtual Result Initialize(const Char* name, const Char* path, uint16_t language_id) = 0;

  // Closes the configuration. Connector lists, maps, folder lists and filter lists that were handed out answer
  // SE_E_INVALID_OBJECT_STATE from now on, and must still be released. Unregister all callbacks first.
  [[nodiscard]] virtual Result Shutdown() = 0;

  // The name given to Initialize; empty before it.
  [[nodiscard]] virtual Result GetConfigurationName(Char* buffer, int32_t* size) = 0;

  [[nodiscard]] virtual Result GetLanguageId(uint16_t* language_id) = 0;

  // The path given to Initialize, in its canonical form; empty before it.
  [[nodiscard]] virtual Result GetConfigurationFolder(Char* buffer, int32_t* size) = 0;

  // Merges the tables of the installed connectors of these categories into a tables file; null means the
  // configuration's own. The mask has eight words. Progress goes to ISyncCallback::OnTablesProgress.
  [[nodiscard]] virtual Result UpdateTables(const Char* tables_path, const CategoryMask* categories) = 0;

  // The connector's current user, its flags, all its users (SE_E_USER_LIST_FAILED when there are none), and the choice
  // of one. Each needs a kRoleUsers session (SE_E_NO_CONNECTOR_SESSION).
  [[nodiscard]] virtual Result QueryUser(const Guid* connector, Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result QueryUserFlags(const Guid* connector, uint32_t* flags) = 0;
  [[nodiscard]] virtual Result QueryUserList(const Guid* connector, IUserList** users) = 0;
  [[nodiscard]] virtual Result SetUserNameForConnector(const Guid* connector, const Char* user_name) = 0;

  // Every connector in the tables.
  [[nodiscard]] virtual Result GetConnectorList(IConnectorList** connectors) = 0;

  // Chooses the connector that the configuration is built around. A change discards the settings of all sections.
  [[nodiscard]] virtual Result SetMainSystem(const Guid* connector) = 0;

  // Either `connector` or `size` may be null. SE_E_NO_SYSTEM_RECORD before SetMainSystem.
  [[nodiscard]] virtual Result GetMainSystem(Guid* connector, Char* name, int32_t* size) = 0;

  // The number of the main system's sections. SE_E_NO_SYSTEM_RECORD before SetMainSystem.
  [[nodiscard]] virtual Result GetSectionCount(uint32_t* count) = 0;

  // A copy of the section's settings and, unless `range` is null, of its date range.
  [[nodiscard]] virtual Result GetSectionData(int32_t section, ISectionData** data, IDateRange** range) = 0;

  // Stores the settings, the range or both; the caller keeps its objects. SE_E_DATA_NOT_FOUND for a bad index.
  [[nodiscard]] virtual Result SetSectionData(int32_t section, ISectionData* data, IDateRange* range) = 0;

  // Sets, then clears, bits of the two sync option words, which last as long as the session object. `current` may be
  // null, or receives both words.
  [[nodiscard]] virtual Result SetSyncOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2,
                                              uint32_t* current) = 0;

  // The file that one side of a paired section works on. SE_E_FILE_NAME_SETTING when the connector's section is not
  // file based, SE_E_NO_SECTIONS when the section is not paired, SE_E_TABLES_REFUSED when the connector is neither
  // side. A name of more than 259 bytes of UTF-8 is refused with SE_E_BUFFER_TOO_SMALL.
  [[nodiscard]] virtual Result GetSectionFileName(const Guid* connector, int32_t section, Char* buffer,
                                                  int32_t* size) = 0;
  [[nodiscard]] virtual Result SetSectionFileName(const Guid* connector, int32_t section, const Char* file_name) = 0;

  // Pairs the section with the partner's first section of the same type: enabled, two-way, with default settings and
  // maps. A null partner ends the pairing. SE_E_UNKNOWN_CONNECTOR for an unknown partner; SE_E_NOT_A_PARTNER,
  // SE_E_TABLES_REFUSED or SE_E_SECTION_SKIPPED for a partner or section that cannot be paired. A failure leaves the
  // section's settings as they were, and so does SE_S_ENGINE_CODE_112, which here says that no connector is available.
  [[nodiscard]] virtual Result SetSectionConnector(int32_t section, const Guid* partner) = 0;

  // Connector sessions are counted for each connector and kRole...: every Begin needs its End. For any role but
  // kRoleConfiguration, IsConnectorSessionOpen tells whether the kRoleOptions session is open (0, or else
  // SE_E_NO_CONNECTOR_SESSION). Ending the kRoleConfiguration session rolls the configuration back to its last backup.
  [[nodiscard]] virtual Result BeginConnectorSession(const Guid* connector, int32_t role) = 0;
  [[nodiscard]] virtual Result IsConnectorSessionOpen(const Guid* connector, int32_t role) = 0;
  [[nodiscard]] virtual Result EndConnectorSession(const Guid* connector, int32_t role) = 0;

  // The options of one of a connector's sections: as a list, one by one, or as a block of the connector's own making,
  // whose size is in bytes. Each needs a kRoleOptions session (SE_E_NO_CONNECTOR_SESSION). SE_E_UNKNOWN_CONNECTOR for
  // an unknown connector, SE_E_NO_SUCH_SECTION for a section that it lacks, SE_E_SECTION_SKIPPED for one that is
  // switched off.
  [[nodiscard]] virtual Result QueryConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                                                     IConnectorOptionsList** options) = 0;
  [[nodiscard]] virtual Result SetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype,
                                                        const Char* name, const Char* value) = 0;
  [[nodiscard]] virtual Result GetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype,
                                                        const Char* name, Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                                                      void* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result SetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                                                      const void* data, int32_t size) = 0;

  // Lets the connector handle its options itself; it decides what the three values mean. Needs a kRoleOptions session.
  [[nodiscard]] virtual Result ConnectorOptions(const Guid* connector, uint32_t value, uint16_t first,
                                                uint16_t second) = 0;

  // The top-level folders of a connector's section. Needs a kRoleFolders session, for as long as the list is used.
  // SE_E_CONNECTOR_REQUEST_FAILED for a section without folders.
  [[nodiscard]] virtual Result GetFolderList(const Guid* connector, int32_t type, int32_t subtype,
                                             IFolderList** folders) = 0;

  // The maps and filters of a paired section (SE_E_NO_SECTIONS when it is not). GetFolderMap answers
  // SE_E_FOLDER_MAPPING_INACTIVE when neither side has folders.
  [[nodiscard]] virtual Result GetFolderMap(int32_t section, IFolderMap** map) = 0;
  [[nodiscard]] virtual Result GetFieldMap(int32_t section, IFieldMap** map) = 0;
  [[nodiscard]] virtual Result GetFilterList(int32_t section, IFilterList** filters) = 0;

  // Asks the connector whether a section can be configured, whether all the enabled sections that it takes part in are
  // ready for a run, and whether one is. Each needs a kRoleOptions session and fails as the option operations do.
  [[nodiscard]] virtual Result IsValidSectionToConfigure(const Guid* connector, int32_t type, int32_t subtype) = 0;
  [[nodiscard]] virtual Result ValidateConfiguration(const Guid* connector) = 0;
  [[nodiscard]] virtual Result ValidateSectionConfiguration(const Guid* connector, int32_t type, int32_t subtype) = 0;

  // The host keeps a callback alive while it is registered. Each registration needs its own unregistration
  // (SE_E_NOT_FOUND when there is none left).
  [[nodiscard]] virtual Result RegisterSyncCallback(ISyncCallback* callback) = 0;
  [[nodiscard]] virtual Result UnregisterSyncCallback(ISyncCallback* callback) = 0;

  // Synchronizes one section; `text`, which may be null, goes to the translator engine. SE_E_NO_SECTIONS when the
  // section is not paired or not enabled, SE_E_SECTION_SKIPPED when a side has it switched off, SE_E_SYNC_CANCELLED or
  // SE_E_CANCELLED after a cancellation; otherwise the failure of the translator engine or the connector.
  [[nodiscard]] virtual Result Synchronize(int32_t section, const Char* text) = 0;

  // Synchronizes every enabled section until one fails. A skipped or cancelled section is no failure;
  // SE_S_SECTION_SKIPPED may report the former.
  [[nodiscard]] virtual Result SynchronizeAll(const Char* text) = 0;

  // The outcome of each section's latest run; the caller releases it. SE_E_NO_SYNC_STATUS when none is stored.
  [[nodiscard]] virtual Result GetSyncStatus(ISyncStatus** status) = 0;

  // Makes the present state the one that the end of the kRoleConfiguration session rolls back to
  // (SE_E_NO_CONNECTOR_SESSION without that session).
  [[nodiscard]] virtual Result BackupConfiguration() = 0;

  // Direct access to a connector's section. This pairs the section with that connector: see IConnectorDataAccess.
  // SE_E_CONNECTOR_MISMATCH when the main system has no section of that type in the same position.
  [[nodiscard]] virtual Result GetConnectorDataAccess(const Guid* connector, int32_t type, int32_t subtype,
                                                      IConnectorDataAccess** access) = 0;

  // Stores a named text for a product (null for none) in the configuration; a null value removes it.
  [[nodiscard]] virtual Result SetParameter(const Char* prog_id, const Char* name, const Char* value) = 0;

  // Destroys the session, shutting it down first when it is still initialised.
  virtual void Release() = 0;

  // The values that a fixed-list field of this connector can take. SE_E_WRONG_FIELD_TYPE for any other field,
  // SE_E_NOT_FOUND for a field of another connector, SE_E_CONNECTOR_NO_DATA when the connector has none.
  [[nodiscard]] virtual Result QueryFieldValues(const Guid* connector, IConnectorField* field,
                                                IFieldValueList** values) = 0;

  // The section's stored runs, as many as its summary settings ask for; the caller releases the summary.
  // SE_E_NO_SYNC_SUMMARY when they ask for none.
  [[nodiscard]] virtual Result GetSyncSummary(int32_t section, ISyncSummary** summary) = 0;

 protected:
  ~ISyncEngine() = default;
};

// Makes an engine session, which the host ends with Release.
extern "C" [[nodiscard]] Result ZRBOND_STDCALL CreateSyncEngineSession(ISyncEngine** session);

}  // namespace zrbond
