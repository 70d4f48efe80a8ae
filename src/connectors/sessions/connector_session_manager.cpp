#include "connectors/sessions/connector_session_manager.h"

#include "bridge/translator.h"
#include "connectors/configuration/configuration_manager.h"
#include "connectors/configuration/connector_record_holder.h"
#include "connectors/sessions/accessor_call.h"
#include "runtime/errors/guard.h"
#include "runtime/profile/profile.h"
#include "tables/connector_lookup.h"
#include "tables/shared_tables.h"

namespace zrbond {
namespace {

// Whatever the tables say, the module is told that it is the connector's translator.
constexpr char kHostTranslatorName[] = "ZRSDK";

constexpr AnswerRules kSessionRules = {
    .entry_point_missing = SE_E_CONNECTOR_NOT_READY, .fallback = SE_E_NO_CONNECTOR_SESSION, .general_meanings = false};

}  // namespace

Result CConnectorSessionManager::Open() {
  uint16_t system_id = 0;
  RETURN_IF_FAILED(FindSystemId(&system_id));

  CConnectorRecordHolder holder;
  const ScopedTablesClosed tables_closed(configuration_.GetTranslatorContext());
  RETURN_IF_FAILED(holder.LoadFromFile(configuration_.GetTablesPath(), system_id));
  record_ = RecordBytes(*holder.system());
  SetFixedText(Record()->XlateName, kHostTranslatorName);
  utility_holder_.emplace(Record());
  return kOk;
}

Result CConnectorSessionManager::FindSystemId(uint16_t* system_id) const {
  const platform::GlobalHandle handle = configuration_.GetTranslatorContext()->tables;
  if (!handle) return SE_E_CODE_15069;
  const LockedTables tables(handle);
  const bool found = tables.get() && FindSystemForConnector(class_text_, *tables.get(), system_id) == kTableOk;
  return found ? kOk : SE_E_CONNECTOR_MISMATCH;
}

Result CConnectorSessionManager::BeginSession(ConnectorKind kind) {
  if (const auto open = sessions_.find(kind); open != sessions_.end()) {
    ++open->second.use_count;
    return kOk;
  }
  RETURN_IF_FAILED(LoadModule());

  // The block is listed only once the module has accepted it. Merging moves it over without changing its address.
  std::map<ConnectorKind, ConnectorSessionBlock> pending;
  ConnectorSessionBlock& block = pending[kind];
  block.kind = kind;
  const Result started = StartSession(&block);
  RETURN_IF_FAILED(started);
  block.use_count = 1;
  utility_holder_->CreateAccessors(kind, LinkTo(block));
  sessions_.merge(pending);
  return started;
}

Result CConnectorSessionManager::LoadModule() {
  if (module_.is_loaded()) return kOk;
  const std::string path = configuration_.GetModuleFolder() + kConnectorHostFileName;
  return module_.Load(path, platform::ImportSearch::kBesideModule) == platform::Error::kOk ? kOk
                                                                                           : SE_E_CONNECTOR_NOT_READY;
}

Result CConnectorSessionManager::StartSession(ConnectorSessionBlock* block) {
  TranslatorContext* context = configuration_.GetTranslatorContext();
  CZRXProfile profile(configuration_.GetProfilePath());

  ConnectorSessionRequest& request = block->request;
  NameConfiguration(configuration_, &request);
  request.run_flags = context->run_flags;
  request.system = Record();
  request.kind = block->kind;
  request.profile = &profile;
  request.one_4739 = 1;
  request.one_4753 = 1;
  if (context->session) request.language_id = context->session->language_id;
  request.request_callback = request_callback_;
  request.context = context;

  const Result result = CallConnector(LinkTo(*block), kZRBeginSession, kSessionRules, &request.error, &request, block);
  request.profile = nullptr;
  return result;
}

Result CConnectorSessionManager::EndSession(ConnectorKind kind) {
  const auto open = sessions_.find(kind);
  if (open == sessions_.end()) return SE_E_NO_CONNECTOR_SESSION;
  ConnectorSessionBlock& block = open->second;
  if (block.use_count > 0) --block.use_count;
  if (block.use_count > 0) return kOk;

  // Whatever the module answers, the session is over. Only one that it could not be told about stays.
  const Result told = CallConnector(LinkTo(block), kZREndSession, kSessionRules, nullptr, &block, 0);
  if (told == kSessionRules.entry_point_missing) return told;
  utility_holder_->ClearAccessors(kind);
  sessions_.erase(open);
  return kOk;
}

Result CConnectorSessionManager::GetSession(ConnectorKind kind, ConnectorLink* link) const {
  const auto open = sessions_.find(kind);
  if (open == sessions_.end()) return SE_E_NO_CONNECTOR_SESSION;
  *link = LinkTo(open->second);
  return kOk;
}

ConnectorLink CConnectorSessionManager::LinkTo(const ConnectorSessionBlock& block) const {
  return {.configuration = &configuration_, .module = module_.handle(), .session = block.session};
}

SystemRecord* CConnectorSessionManager::Record() { return reinterpret_cast<SystemRecord*>(record_.data()); }

}  // namespace zrbond
