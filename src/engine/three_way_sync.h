// The three-way session: two engine sessions that run one section pair in turns over a shared history.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "platform/return_if.h"
#include "zrbond/owned.h"
#include "zrbond/sync_engine.h"
#include "zrbond/three_way_sync.h"

namespace zrbond {

// Drives its sessions through their public interface only.
class CThreeWaySyncImpl final : public IThreeWaySync {
 public:
  // Makes one of the two sessions.
  using SessionFactory = std::function<Owned<ISyncEngine>()>;

  explicit CThreeWaySyncImpl(SessionFactory make_session) : make_session_(std::move(make_session)) {}

  [[nodiscard]] Result Initialize(const Char* name, const Char* folder, uint16_t language_id) override;
  [[nodiscard]] Result GetConfigurationNames(Char* path, int32_t* path_size, Char* first_name, int32_t* first_name_size,
                                             Char* second_name, int32_t* second_name_size) override;
  [[nodiscard]] Result Uninitialize() override;
  [[nodiscard]] Result UpdateTables(const CategoryMask* categories) override;
  [[nodiscard]] Result SetMainSystem(const Guid* connector) override;
  [[nodiscard]] Result GetConfigurationGuid(Guid* connector) override;
  [[nodiscard]] Result ValidateConfiguration() override;
  [[nodiscard]] Result RegisterCallback(ISyncCallback* callback) override;
  [[nodiscard]] Result UnregisterCallback(ISyncCallback* callback) override;
  [[nodiscard]] Result Synchronize(int32_t section) override;
  // Its sessions shut down with it, since a host may well destroy it without Uninitialize.
  void Destroy() override {
    IgnoreFailure(Uninitialize(), "nobody is left to tell");
    delete this;
  }

 private:
  static constexpr size_t kSessionCount = 2;

  bool IsInitialized() const { return sessions_.back() != nullptr; }
  [[nodiscard]] Result OpenSessions(uint16_t language_id);

  std::u16string ConfigurationPath() const;
  std::u16string ConfigurationName(size_t session) const;
  std::u16string HistoryPath() const;

  // Calls `operation` with each session in order until it fails. SE_E_NOT_INITIALIZED before Initialize.
  template <typename Operation>
  [[nodiscard]] Result ForBothSessions(Operation operation);

  // Each sets *mismatch when the section cannot take part in a three-way run, and fails only when a question does.
  [[nodiscard]] Result CheckDirections(int32_t section, bool* mismatch);
  [[nodiscard]] Result CheckFilters(int32_t section, bool* mismatch);
  [[nodiscard]] Result PrepareSessions(int32_t section);

  SessionFactory make_session_;
  std::u16string folder_;
  std::u16string base_name_;
  std::array<Owned<ISyncEngine>, kSessionCount> sessions_;  // each is either null or initialised
};

}  // namespace zrbond
