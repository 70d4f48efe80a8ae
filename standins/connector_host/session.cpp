#include "connector_host/session.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "platform/bytes.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zrbond::standin {
namespace {

// The module owns its sessions, because the library may unload it without ending them. A handle is a session's address.
class OpenSessions {
 public:
  ConnectorSessionHandle Add(std::unique_ptr<Session> session) {
    const std::lock_guard lock(mutex_);
    const auto handle = reinterpret_cast<ConnectorSessionHandle>(session.get());
    sessions_.emplace(handle, std::move(session));
    return handle;
  }

  Session* Find(ConnectorSessionHandle handle) {
    const std::lock_guard lock(mutex_);
    const auto found = sessions_.find(handle);
    return found == sessions_.end() ? nullptr : found->second.get();
  }

  bool Remove(ConnectorSessionHandle handle) {
    const std::lock_guard lock(mutex_);
    return sessions_.erase(handle) > 0;
  }

 private:
  std::mutex mutex_;  // engine sessions on different threads share the module
  std::map<ConnectorSessionHandle, std::unique_ptr<Session>> sessions_;
};

OpenSessions open_sessions;

const SampleConnector* SampleOf(const SystemRecord& system) {
  for (const SampleConnector& sample : kSampleConnectors) {
    if (platform::EqualsIgnoreCase(sample.class_text, FixedText(system.IConnectorCLSID))) return &sample;
  }
  return nullptr;
}

// Its store and its sections' files are named after these, inside the configuration's folder.
bool NamesPlainFiles(const SystemRecord& head, std::span<const SectionRecord> sections) {
  return platform::IsPlainFileName(FixedText(head.AppLoc)) &&
         std::ranges::all_of(
             sections, [](const SectionRecord& section) { return platform::IsPlainFileName(FixedText(section.Code)); });
}

std::unique_ptr<Session> MakeSession(const ConnectorSessionRequest& request) {
  const SystemRecord& head = *request.system;
  const auto* sections = reinterpret_cast<const SectionRecord*>(request.system + 1);
  auto session = std::make_unique<Session>();
  session->system = {head, {sections, sections + head.section_count}};
  session->sample = SampleOf(head);
  session->data_folder = platform::JoinPath(FixedText(request.configuration_folder), FixedText(head.AppLoc));
  return session;
}

}  // namespace

std::string Session::PathOf(const SectionRecord& section, std::string_view extension) const {
  return platform::JoinPath(data_folder, FixedText(section.Code)).append(extension);
}

Session* FindSession(ConnectorSessionHandle handle) { return open_sessions.Find(handle); }

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRBeginSession(ConnectorSessionRequest* request, ConnectorSessionBlock* block) {
  return GuardedAnswer(kConnectorRequestFailed, [&] {
    if (!request->system) return kConnectorRequestFailed;
    std::unique_ptr<Session> session = MakeSession(*request);
    if (!NamesPlainFiles(session->system.head, session->system.sections)) return kConnectorRequestFailed;
    block->session = open_sessions.Add(std::move(session));
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZREndSession(ConnectorSessionBlock* block, uint32_t /*reserved*/) {
  return open_sessions.Remove(block->session) ? 0 : kConnectorNoSession;
}

}  // namespace zrbond::standin
