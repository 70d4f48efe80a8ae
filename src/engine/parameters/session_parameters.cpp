// Setting a session's parameters.
#include "engine/parameters/parameter_names.h"
#include "engine/parameters/product_info.h"
#include "engine/sync_engine.h"
#include "platform/text.h"

namespace zrbond {
namespace {

[[nodiscard]] Result WriteOrRemove(CProdInfo& store, const std::string& prog_id, const std::string& name,
                                   const Char* value) {
  if (value) return store.WriteParameterValue(prog_id, name, platform::Utf16ToUtf8(value));
  const Result removed = store.RemoveParameterValue(prog_id, name);
  return removed == platform::kStoragePathNotFound ? kOk : removed;
}

}  // namespace

Result CSyncEngineImpl::SetParameter(const Char* prog_id, const Char* name, const Char* value) {
  return WhenInitialized([&] {
    if (!name) return SE_E_NULL_POINTER;
    if (value && platform::EqualsIgnoreCase(name, kHistoryPathParameter)) {
      m_ConfigurationMgr.SetExtraPath(platform::Utf16ToUtf8(value));
      return kOk;
    }
    CProdInfo store(cipher_key_);
    RETURN_IF_FAILED(store.Open(m_ConfigurationMgr.GetFilesFolder()));
    const std::string product = prog_id ? platform::Utf16ToUtf8(prog_id) : std::string();
    RETURN_IF_FAILED(WriteOrRemove(store, product, platform::Utf16ToUtf8(name), value));
    return store.Close();
  });
}

Result CSyncEngineImpl::PublishDirection(int32_t type, int32_t subtype, int32_t direction, bool extended) {
  const std::u16string value = platform::Utf8ToUtf16(StringPrintf("%d_%d", direction, extended ? 1 : 0));
  return SetParameter(nullptr, SyncTypeParameter(type, subtype).c_str(), value.c_str());
}

}  // namespace zrbond
