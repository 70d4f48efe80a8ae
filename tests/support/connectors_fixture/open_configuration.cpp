#include "support/connectors_fixture/open_configuration.h"

#include "bridge/translator.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "support/sample_tables/sample_tables.h"
#include "tables/connector_lookup.h"

namespace zrbond::test {

TranslatorCode StartStandInTranslator(TranslatorContext* context, std::string_view name, const TempFolder& folder) {
  return ZRX_dStartUpEnterprise(context, BuiltFile(kTranslatorFileName).c_str(), std::string(name).c_str(), 1, 1,
                                folder.path().c_str());
}

OpenConfiguration::OpenConfiguration(HostEntryPoints entry_points)
    : host_(module_folder_.path(), entry_points),
      configuration_(std::make_unique<CConfigurationMgr>(module_folder_.path())),
      sessions_(std::make_unique<CSessionManager>(*configuration_, RequestCallback)) {
  // The ASSERT_EQ checks return from their function, which a constructor does not allow, so they
  // sit in a void method.
  Initialize();
}

OpenConfiguration::~OpenConfiguration() { DestroyEngine(); }

void OpenConfiguration::Initialize(std::string_view name) {
  ASSERT_EQ(configuration_->Open(platform::Utf8ToUtf16(name).c_str(), folder_.WidePath().c_str()), kOk);
  // True on the first start under a name. After Reopen the tables exist and are kept, so a test
  // finds the changes it stored.
  if (!platform::PathExists(configuration_->GetTablesPath())) {
    ASSERT_EQ(NumberOf(ZRUTCreateDirectoryPath(configuration_->GetFilesFolder().c_str())), 0);
    const std::string tables_path = MakeSampleTables(configuration_->GetFilesFolder());
    ASSERT_EQ(SetMainSystemForConnector(standin::kDesk.class_text, tables_path), kTableOk);
  }
  ASSERT_EQ(StartStandInTranslator(&context(), name, folder_), TranslatorCode::kOk);
  configuration_->SetInitialized(true);
  root_.Validate();
}

void OpenConfiguration::Shutdown() {
  EXPECT_EQ(ZRX_dShutDown(&context()), TranslatorCode::kOk);
  configuration_->Close();
  root_.InvalidateTree();
}

void OpenConfiguration::Reopen() {
  // Copied before Shutdown closes the configuration that supplies it.
  const std::string name = configuration_->GetConfigurationName();
  Shutdown();
  Initialize(name);
}

void OpenConfiguration::DestroyEngine() {
  // A test may have called DestroyEngine already. The destructor's second call then finds no
  // configuration and skips the shutdown.
  if (configuration_) Shutdown();
  // The session manager was built on a reference to the configuration, so it goes first.
  sessions_.reset();
  configuration_.reset();
}

// The translator keeps its block locked, so the address outlasts this lock.
TableDatabase& OpenConfiguration::tables() { return *platform::LockedGlobal(tables_handle()).as<TableDatabase>(); }

System OpenConfiguration::SystemOf(const standin::SampleConnector& connector) {
  System system;
  EXPECT_EQ(ZRTBReadSystem(tables(), connector.system_id, &system), kTableOk);
  return system;
}

void OpenConfiguration::ChangeSystem(const standin::SampleConnector& connector,
                                     const std::function<void(System&)>& change) {
  // Reads the whole record, lets `change` edit the copy and writes it back, so fields that
  // `change` leaves alone keep their stored values.
  System system = SystemOf(connector);
  change(system);
  EXPECT_EQ(ZRTBWriteSystem(tables(), connector.system_id, system), kTableOk);
}

std::string OpenConfiguration::DataPath(const standin::SampleConnector& connector, std::string_view name) {
  // The data folder is the system's AppLoc below the temporary folder, read anew from the tables
  // on each call.
  return platform::JoinPath(folder_.Path(FixedText(SystemOf(connector).head.AppLoc)), name);
}

void OpenConfiguration::MakeMailFolders(const standin::SampleConnector& connector,
                                        std::initializer_list<std::string_view> paths) {
  const std::string mail = DataPath(connector, "mail");
  for (const std::string_view path : paths) {
    // With the path "Inbox/Work" this makes "mail/Inbox/Work" in the data folder. A failure is
    // reported with its path, and the remaining folders are still tried.
    EXPECT_EQ(NumberOf(ZRUTCreateDirectoryPath(platform::JoinPath(mail, path).c_str())), 0) << path;
  }
}

Result ZRBOND_CDECL OpenConfiguration::RequestCallback(const Guid*, uint32_t, uint32_t, uint32_t, const void*, uint32_t,
                                                       void**, uint32_t*, TranslatorContext*) {
  return E_NOTIMPL;
}

}  // namespace zrbond::test
