// Handing out what the runs have stored.
#include <memory>
#include <string>

#include "engine/field_definitions.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "results/outcome/sync_status.h"
#include "results/outcome/sync_summary.h"
#include "status_store/status_store.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

// The session as the outcome of runs sees it. The host keeps the session alive while it uses what it was given.
class SessionForResults final : public ResultsEngine {
 public:
  explicit SessionForResults(CSyncEngineImpl& engine) : engine_(engine) {}

  [[nodiscard]] Result GetSectionCount(int32_t* count) override {
    uint32_t sections = 0;
    RETURN_IF_FAILED(engine_.GetSectionCount(&sections));
    *count = static_cast<int32_t>(sections);
    return kOk;
  }

  [[nodiscard]] Result GetSectionIds(int32_t index, int32_t* section, int32_t* subsection) override {
    ISectionData* raw = nullptr;
    RETURN_IF_FAILED(engine_.GetSectionData(index, &raw, nullptr));
    const Owned<ISectionData> data(raw);
    RETURN_IF_FAILED(data->GetSectionId(section));
    return data->GetSubSectionId(subsection);
  }

  [[nodiscard]] Result BuildFieldDefinitions(const Guid& system, const Guid& layout_system, int32_t section,
                                             int32_t subsection, std::vector<FieldDefinition>* definitions,
                                             uint16_t* layout_system_number) override {
    CConfigurationMgr& configuration = engine_.configuration();
    if (!configuration.IsInitialized()) return SE_E_NOT_INITIALIZED;
    int16_t system_id = kNoSystemId;
    int16_t layout_id = kNoSystemId;
    RETURN_IF_FAILED(ReadSystemRecord(configuration, &system, &system_id));
    RETURN_IF_FAILED(ReadSystemRecord(configuration, &layout_system, &layout_id));
    *layout_system_number = static_cast<uint16_t>(layout_id);
    return WithTables(configuration, [&](TableDatabase& tables) {
      return zrbond::BuildFieldDefinitions(tables, system_id, layout_id, section, subsection, definitions);
    });
  }

  std::string ProfileFolder() override { return platform::FolderOf(engine_.configuration().GetProfilePath()); }

 private:
  CSyncEngineImpl& engine_;
};

// The folder of the status store, as the translator names it.
std::string StatusFolder(const TranslatorContext& context) {
  const TranslatorSessionBlock* session = context.session;
  if (!session) return {};
  const std::string start = session->status_folder_start ? session->status_folder_start : "";
  return start + std::string(FixedText(session->status_folder_end));
}

}  // namespace

Result CSyncEngineImpl::GetSyncStatus(ISyncStatus** status) {
  return WhenInitialized([&] {
    if (!status) return SE_E_NULL_POINTER;
    auto loaded = MakeRef<CSyncStatusImpl>(std::make_shared<SessionForResults>(*this));
    // Only a store that is not there says that nothing has run; any other failure is passed on as it is.
    RETURN_IF_FAILED(loaded->LoadSyncRun(StatusFolder(context()), kAnySection, kAnySection, kCurrentRun));
    *status = loaded.Detach();
    return kOk;
  });
}

Result CSyncEngineImpl::GetSyncSummary(int32_t section, ISyncSummary** summary) {
  if (!summary) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    ISectionData* raw_data = nullptr;
    RETURN_IF_FAILED(GetSectionData(section, &raw_data, nullptr));
    const Owned<ISectionData> data(raw_data);
    ISyncSummarySettings* raw_settings = nullptr;
    RETURN_IF_FAILED(data->GetSummarySettings(&raw_settings));
    const Owned<ISyncSummarySettings> settings(raw_settings);
    int32_t max_count = 0;
    RETURN_IF_FAILED(settings->GetMaxCount(&max_count));
    if (max_count < 1) return SE_E_NO_SYNC_SUMMARY;

    // The status store of the configuration "<folder>\<name>.cfg" lies in "<folder>\<name>".
    const std::string folder =
        platform::JoinPath(m_ConfigurationMgr.GetConfigurationFolder(), m_ConfigurationMgr.GetConfigurationName());
    *summary = new CSyncSummaryImpl(std::make_shared<SessionForResults>(*this), folder, section, max_count);
    return kOk;
  });
}

}  // namespace zrbond
