// An engine session whose translator and connector host a test can watch and script. Link `engine_fixture`.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sync_engine.h"
#include "sample_connectors/sample_connectors.h"
#include "support/captured_log/captured_log.h"
#include "support/host_helpers.h"
#include "support/scripted_host/scripted_host.h"
#include "support/scripted_translator/scripted_translator.h"
#include "support/temp_folder.h"

namespace zrbond::test {

using standin::kDesk;
using standin::kPhone;
using standin::kTablet;

// Desk's sections.
inline constexpr int32_t kAddresses = kDesk.sections.addresses;
inline constexpr int32_t kAppointments = kDesk.sections.appointments;
inline constexpr int32_t kTodos = kDesk.sections.todos;
inline constexpr int32_t kMail = kDesk.sections.mail;

// A class that is no connector.
inline constexpr Guid kUnknownConnector = {0x12345678};

// A session that is not initialised yet. Both scripted modules pass their calls on to the stand-ins, except those of a
// run (SelectApps to EndSession), which succeed without touching a record.
class UnopenedEngineFixture : public testing::Test {
 protected:
  explicit UnopenedEngineFixture(HostEntryPoints entry_points = HostEntryPoints::kAll);
  ~UnopenedEngineFixture() override;

  Owned<CSyncEngineImpl> NewEngine() const;

  // Opens the configuration "test" in `folder_`.
  [[nodiscard]] Result Initialize();
  // Gives it the tables of the sample connectors, opens it and makes Desk the main system.
  void OpenWithDesk();

  // The path of a file in the configuration's folder.
  std::string ConfigurationFile(std::string_view name) const;
  void Pair(int32_t section, const standin::SampleConnector& partner = kPhone);
  // Makes mail folders such as "Inbox/Work".
  void MakeMailFolder(std::string_view connector_folder, std::string_view path) const;

  std::unique_ptr<CZRXProfile> ProfileOf(int32_t section) const;
  void ChangeProfile(int32_t section, const std::function<void(CZRXProfile&)>& change) const;
  // Rewrites the system in the open tables. Sessions that begin later see the change; Reopen makes everything do so.
  void ChangeSystem(const standin::SampleConnector& connector, const std::function<void(System&)>& change);
  void Reopen();

  // What "ProdInfo.cfg" holds for a parameter without a PROGID.
  std::optional<std::string> StoredParameter(const std::string& name) const;

  CapturedLog log_;
  TempFolder folder_;
  TempFolder modules_;
  ScriptedHost host_;
  ScriptedTranslator translator_;
  Owned<CSyncEngineImpl> engine_;
};

// The same after OpenWithDesk. No section is paired.
class EngineFixture : public UnopenedEngineFixture {
 protected:
  using UnopenedEngineFixture::UnopenedEngineFixture;

  void SetUp() override { OpenWithDesk(); }
};

}  // namespace zrbond::test
