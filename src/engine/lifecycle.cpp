// Opening and closing a session's configuration.
#include "bridge/translator.h"
#include "engine/parameters/parameter_names.h"
#include "engine/run/summary_attachments.h"
#include "engine/sync_engine.h"
#include "peers/logging_entry_points.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/dates/display_dates.h"
#include "runtime/errors/result_translation.h"
#include "runtime/files/files.h"
#include "runtime/files/modules.h"
#include "runtime/log/options.h"

namespace zrbond {
namespace {

constexpr Char kDefaultConfigurationName[] = u"ZRDATA";

// The two flags of the translator's start-up, whose meaning is its own.
constexpr int32_t kStartUpFlag = 1;

[[nodiscard]] Result CreateFolders(const CConfigurationMgr& configuration) {
  const std::string& folder = configuration.GetFilesFolder();
  if (folder.size() > kMaxWindowsPathLength) return SE_E_BAD_CONFIGURATION_NAME;
  if (IsFailure(ZRUTCreateDirectoryPath(folder.c_str()))) return SE_E_CREATE_FOLDER_FAILED;
  // The folder may have come to exist through a link in the meantime, as another configuration's.
  return configuration.ReachesLockedFolder() ? kOk : SE_E_CONFIGURATION_IN_USE;
}

// How the user writes dates and times, as it was when the process first asked.
const IntlDateTimeSettings& UserDateTimeSettings() {
  static const IntlDateTimeSettings kSettings = [] {
    IntlDateTimeSettings settings;
    IgnoreFailure(ReadShortDateFormat(&settings, {}, '\0'), "succeeds on the user's own format");
    IgnoreFailure(ReadTimeFormat(&settings, kClockOfUser, kHourLeadNone, '\0', {}, {}),
                  "succeeds on the user's own format");
    return settings;
  }();
  return kSettings;
}

}  // namespace

Result CSyncEngineImpl::Initialize(const Char* name, const Char* path, uint16_t language_id) {
  if (m_ConfigurationMgr.IsInitialized()) return SE_E_CONFIGURATION_IN_USE;
  if (language_id != kDefaultLanguageId) m_LanguageId = language_id;
  RETURN_IF_FAILED(Guarded([&] {
    const std::u16string own_folder = platform::Utf8ToUtf16(m_ConfigurationMgr.GetModuleFolder());
    return m_ConfigurationMgr.Open(name ? name : kDefaultConfigurationName, path ? path : own_folder.c_str());
  }));

  const Result result = Guarded([&] { return Start(); });
  if (Failed(result)) {
    static_cast<void>(ZRX_dShutDown(&context()));  // the failure to start is the one to report
    ReleaseConfiguration();
  }
  return result;
}

Result CSyncEngineImpl::Start() {
  RETURN_IF_FAILED(CreateFolders(m_ConfigurationMgr));

  const std::string logging_dll = platform::JoinPath(m_ConfigurationMgr.GetModuleFolder(), kLoggingLibraryFileName);
  m_hLoggingDll = ZRUTLoadLibraryUtf8(logging_dll.c_str());
  if (!m_hLoggingDll.is_loaded()) return SE_E_LOGGING_DLL_NOT_LOADED;
  const std::string& path = m_ConfigurationMgr.GetConfigurationFolder();
  ZRUTSetConfigFolder(path.c_str());
  cipher_key_ = ReadCipherKey();  // now, before another session moves the option file
  UserDateTimeSettings();

  const Result started = StartTranslator();
  RETURN_IF_FAILED(started);
  m_ConfigurationMgr.SetInitialized(true);
  m_RuntimeObject.Validate();

  const std::string& name = m_ConfigurationMgr.GetConfigurationName();
  RETURN_IF_FAILED(SetParameter(nullptr, kConfigurationNameParameter, platform::Utf8ToUtf16(name).c_str()));
  RETURN_IF_FAILED(SetParameter(nullptr, kConfigurationPathParameter, platform::Utf8ToUtf16(path).c_str()));
  return started;
}

Result CSyncEngineImpl::StartTranslator() {
  const TranslatorCode code = ZRX_dStartUpEnterprise(&context(), m_ConfigurationMgr.GetModuleFolder().c_str(),
                                                     m_ConfigurationMgr.GetConfigurationName().c_str(), kStartUpFlag,
                                                     kStartUpFlag, m_ConfigurationMgr.GetConfigurationFolder().c_str());
  if (IsFailure(code) && code != TranslatorCode::kStartedNoTables) return ResultFromEngineCode(code);
  if (!context().session) return E_UNEXPECTED;
  context().session->language_id = m_LanguageId;
  context().session->request_callback = TranslatorRequestCallback;
  if (code == TranslatorCode::kStartedNoTables) return SE_S_ENGINE_CODE_112;

  // Tables without a main system or a usable connector are no reason to fail: the host needs a session to mend them.
  IgnoreFailure(LoadSystemTables(), "the session is left without a main system");
  IgnoreFailure(BuildApplicationList(), "the session is left with the applications it has");
  // A first setup that was cut short between its two steps is finished the way it is begun. A profile that cannot be
  // read just now is no such setup: begun again, the setup would pair every section anew over its stored settings.
  if (!main_system()) return SE_S_ENGINE_CODE_112;
  const Result profile = CheckConfiguredProfile();
  return profile == SE_E_NO_SYSTEM_RECORD ? SE_S_ENGINE_CODE_112 : profile;
}

Result CSyncEngineImpl::Shutdown() {
  return WhenInitialized([&] {
    // A run whose end failed leaves its attachments manager in the session block, which the translator frees.
    if (context().session) FinishSummary(*context().session);
    RETURN_IF_FAILED(ResultFromEngineCode(ZRX_dShutDown(&context())));
    ReleaseConfiguration();
    return kOk;
  });
}

void CSyncEngineImpl::Release() {
  if (m_ConfigurationMgr.IsInitialized()) ShutdownForRelease();
  Destroy(kDestroyAndFree);
}

// Nobody can call again, so a translator that refuses to stop is stopped as far as it goes, and nothing is left held.
void CSyncEngineImpl::ShutdownForRelease() {
  if (Succeeded(Shutdown())) return;
  static_cast<void>(ZRX_dEndSession(&context()));
  static_cast<void>(ZRX_dShutDown(&context()));
  ReleaseConfiguration();
}

void CSyncEngineImpl::ReleaseConfiguration() {
  callbacks_.Clear();
  m_ConnectorRecordHolder.Reset();
  m_ConfigurationMgr.Close();
  m_RuntimeObject.InvalidateTree();
  m_hLoggingDll.Free();
}

}  // namespace zrbond
