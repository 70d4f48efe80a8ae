// The three-way session: two engine sessions that run one section pair in turns over a shared history.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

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

  Result Initialize(const Char* name, const Char* folder, uint16_t language_id) override;
  Result GetConfigurationNames(Char* path, int32_t* path_size, Char* first_name, int32_t* first_name_size,
                               Char* second_name, int32_t* second_name_size) override;
  Result Uninitialize() override;
  Result UpdateTables(const CategoryMask* categories) override;
  Result SetMainSystem(const Guid* connector) override;
  Result GetConfigurationGuid(Guid* connector) override;
  Result ValidateConfiguration() override;
  Result RegisterCallback(ISyncCallback* callback) override;
  Result UnregisterCallback(ISyncCallback* callback) override;
  Result Synchronize(int32_t section) override;
  // Its sessions shut down with it, since a host may well destroy it without Uninitialize.
  void Destroy() override {
    Uninitialize();
    delete this;
  }

 private:
  static constexpr size_t kSessionCount = 2;

  bool IsInitialized() const { return sessions_.back() != nullptr; }
  Result OpenSessions(uint16_t language_id);

  std::u16string ConfigurationPath() const;
  std::u16string ConfigurationName(size_t session) const;
  std::u16string HistoryPath() const;

  // Calls `operation` with each session in order until it fails. SE_E_NOT_INITIALIZED before Initialize.
  template <typename Operation>
  Result ForBothSessions(Operation operation);

  // Each sets *mismatch when the section cannot take part in a three-way run, and fails only when a question does.
  Result CheckDirections(int32_t section, bool* mismatch);
  Result CheckFilters(int32_t section, bool* mismatch);
  Result PrepareSessions(int32_t section);

  SessionFactory make_session_;
  std::u16string folder_;
  std::u16string base_name_;
  std::array<Owned<ISyncEngine>, kSessionCount> sessions_;  // each is either null or initialised
};

}  // namespace zrbond
