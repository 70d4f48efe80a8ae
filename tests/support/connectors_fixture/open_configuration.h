// An initialized configuration, as an engine session would have it, without the engine. Link `connectors_fixture`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "connector_host/folder_key.h"
#include "connectors/configuration/configuration_manager.h"
#include "connectors/sessions/session_manager.h"
#include "peers/translator_entry_points.h"
#include "runtime/interface/runtime_object.h"
#include "sample_connectors/sample_connectors.h"
#include "support/scripted_host/scripted_host.h"
#include "support/temp_folder.h"
#include "tables/table_operations.h"

namespace zrbond::test {

// Starts it on the configuration `name` in `folder`, and gives its answer.
TranslatorCode StartStandInTranslator(TranslatorContext* context, std::string_view name, const TempFolder& folder);

// The configuration "test" in a temporary folder. Its tables hold the three sample connectors, with Desk as the main
// system, and the stand-in translator keeps them open. It has no profile file and no field maps yet.
//
// The connectors are those of the stand-in connector host, reached through a ScriptedHost that a test may script.
class OpenConfiguration {
 public:
  static constexpr std::string_view kName = "test";

  explicit OpenConfiguration(HostEntryPoints entry_points = HostEntryPoints::kAll);
  OpenConfiguration(const OpenConfiguration&) = delete;
  OpenConfiguration& operator=(const OpenConfiguration&) = delete;
  ~OpenConfiguration();

  // As the engine's Shutdown and Initialize. The first invalidates everything below root(). The second makes the
  // configuration's folder and tables when they are missing.
  void Shutdown();
  void Initialize(std::string_view name = kName);
  // Both, so that only what was stored remains.
  void Reopen();
  // Shuts down and destroys the two managers, as releasing the engine does.
  void DestroyEngine();

  const TempFolder& folder() const { return folder_; }
  ScriptedHost& host() { return host_; }
  CConfigurationMgr& configuration() { return *configuration_; }
  CSessionManager& sessions() { return *sessions_; }
  CRuntimeObject& root() { return root_; }
  TranslatorContext& context() { return *configuration_->GetTranslatorContext(); }
  platform::GlobalHandle tables_handle() { return context().tables; }
  TableDatabase& tables();

  // The connector's system as it is stored now.
  System SystemOf(const standin::SampleConnector& connector);
  // Rewrites it. A connector's sessions keep the system that they found when the first of them began.
  void ChangeSystem(const standin::SampleConnector& connector, const std::function<void(System&)>& change);

  // The path of a file in the connector's data folder.
  std::string DataPath(const standin::SampleConnector& connector, std::string_view name);
  // Makes mail folders such as "Inbox/Work", with those above them. Their keys are standin::FolderKeyOf(path).
  void MakeMailFolders(const standin::SampleConnector& connector, std::initializer_list<std::string_view> paths);

  // What the connector sessions are given as their request callback. It answers E_NOTIMPL.
  [[nodiscard]] static Result ZRBOND_CDECL RequestCallback(const Guid*, uint32_t, uint32_t, uint32_t, const void*,
                                                           uint32_t, void**, uint32_t*, TranslatorContext*);

 private:
  TempFolder folder_;
  TempFolder module_folder_;
  ScriptedHost host_;
  std::unique_ptr<CConfigurationMgr> configuration_;
  std::unique_ptr<CSessionManager> sessions_;
  CRuntimeObject root_;
};

// For TEST_F.
class ConnectorsFixture : public testing::Test, public OpenConfiguration {};

}  // namespace zrbond::test
