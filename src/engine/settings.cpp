// A session's small settings.
#include <string>

#include "engine/sync_engine.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"
#include "runtime/log/options.h"

namespace zrbond {
namespace {

constexpr char kTraceSection[] = "ZRWIN";
constexpr char kTraceFlagsKey[] = "ZRTRflags";
constexpr char kLogVerbosityKey[] = "ZRLOGverbosity";
constexpr char kComparisonLogKey[] = "TifLog";
constexpr char kTranslatorVerbosityKey[] = "TranslatorLogVerbosity";

// In the trace flags, whose other bits belong to the outside modules.
constexpr uint32_t kTraceOn = 0x4000;
constexpr uint32_t kTraceDetailOn = 0x10;

uint32_t ReadTraceFlags() { return ZRUTGetConfigInt(kTraceSection, kTraceFlagsKey, 0); }

}  // namespace

Result CSyncEngineImpl::SetTraceSettings(uint32_t trace_on, uint32_t detail_on, int32_t log_verbosity,
                                         int32_t translator_verbosity) {
  return Guarded([&] {
    uint32_t flags = ReadTraceFlags() & ~(kTraceOn | kTraceDetailOn);
    if (trace_on) flags |= kTraceOn;
    if (detail_on) flags |= kTraceDetailOn;
    const std::string verbosity = std::to_string(log_verbosity);
    ZRUTSetConfigString(kTraceSection, kTraceFlagsKey, std::to_string(flags).c_str());
    ZRUTSetConfigString(kTraceSection, kLogVerbosityKey, verbosity.c_str());
    ZRUTSetConfigString(kTraceSection, kComparisonLogKey, verbosity.c_str());
    ZRUTSetConfigString(kTraceSection, kTranslatorVerbosityKey, std::to_string(translator_verbosity).c_str());
    return kOk;
  });
}

Result CSyncEngineImpl::GetTraceSettings(uint32_t* trace_on, uint32_t* detail_on, int32_t* log_verbosity,
                                         int32_t* translator_verbosity) {
  if (!trace_on || !detail_on || !log_verbosity || !translator_verbosity) return SE_E_NULL_POINTER;
  return Guarded([&] {
    const uint32_t flags = ReadTraceFlags();
    *trace_on = (flags & kTraceOn) != 0;
    *detail_on = (flags & kTraceDetailOn) != 0;
    const int32_t general_verbosity = ZRUTGetConfigInt(kTraceSection, kLogVerbosityKey, 0);
    *log_verbosity = ZRUTGetConfigInt(kTraceSection, kComparisonLogKey, general_verbosity);
    *translator_verbosity = ZRUTGetConfigInt(kTraceSection, kTranslatorVerbosityKey, 0);
    return kOk;
  });
}

Result CSyncEngineImpl::GetConfigurationName(Char* buffer, int32_t* size) {
  return Guarded(
      [&] { return CopyTextOut(platform::Utf8ToUtf16(m_ConfigurationMgr.GetConfigurationName()), buffer, size); });
}

Result CSyncEngineImpl::GetConfigurationFolder(Char* buffer, int32_t* size) {
  return Guarded([&] {
    return CopyTextOrSizeOut(platform::Utf8ToUtf16(m_ConfigurationMgr.GetConfigurationFolder()), buffer, size);
  });
}

Result CSyncEngineImpl::GetLanguageId(uint16_t* language_id) {
  return WhenInitialized([&] {
    if (!language_id) return SE_E_NULL_POINTER;
    *language_id = m_LanguageId;
    return kOk;
  });
}

Result CSyncEngineImpl::SetSyncOptions(uint32_t set1, uint32_t set2, uint32_t clear1, uint32_t clear2,
                                       uint32_t* current) {
  return WhenInitialized([&] {
    m_ConfigurationMgr.SetOptions(set1, set2, clear1, clear2, current);
    return kOk;
  });
}

Result CSyncEngineImpl::RegisterSyncCallback(ISyncCallback* callback) {
  if (!callback) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    callbacks_.Register(callback);
    return kOk;
  });
}

Result CSyncEngineImpl::UnregisterSyncCallback(ISyncCallback* callback) {
  if (!callback) return SE_E_NULL_POINTER;
  return WhenInitialized([&] { return callbacks_.Unregister(callback); });
}

}  // namespace zrbond
