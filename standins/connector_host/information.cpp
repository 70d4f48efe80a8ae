// What a connector says about itself.
#include "connector_host/session.h"
#include "peers/connector_requests.h"
#include "shared_memory.h"

namespace zrbond::standin {
namespace {

constexpr uint32_t VersionWord(uint32_t high, uint32_t low) { return high * 0x10000 + low; }

struct InfoWord {
  uint32_t id;
  uint32_t value;
};

constexpr InfoWord kInfoWords[] = {{kInfoValue, 1},
                                   {kInfoVersion1, VersionWord(1, 0)},
                                   {kInfoVersion1 + 1, VersionWord(0, 0)},
                                   {kInfoVersion2, VersionWord(2, 0)},
                                   {kInfoVersion3, VersionWord(3, 0)}};

int32_t AnswerInformation(const Session& session, ConnectorInfoRequest* request) {
  if (request->id == kInfoText) {
    const std::string text = "Sample connector with its data in " + session.data_folder;
    request->value = reinterpret_cast<uintptr_t>(AllocateText(platform::AllocateTask, text));
    return 0;
  }
  for (const InfoWord& word : kInfoWords) {
    if (word.id != request->id) continue;
    request->value = word.value;
    return 0;
  }
  return kConnectorInfoFallback;
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryConnectorInfo(ConnectorInfoRequest* request) {
  return WithSession(request->session, [&](const Session& session) {
    if (request->is_information) return AnswerInformation(session, request);
    request->value = request->id;
    request->second_value = static_cast<uint32_t>(session.system.head.SysID);
    return 0;
  });
}

}  // namespace zrbond::standin
