#include "engine/run/three_way_run.h"

#include "runtime/memory/global_memory.h"
#include "zrbond/result_codes.h"
#include "zrbond/sync_engine.h"

namespace zrbond {
namespace {

struct PassFlag {
  uint32_t option;
  uint32_t run_flag;
};

// The first whose option is set counts.
constexpr PassFlag kPassFlags[] = {
    {kOption2ThreeWayPass1, kRunThreeWayPass1},
    {kOption2ThreeWayPass2, kRunThreeWayPass2},
    {kOption2ThreeWayPass3, kRunThreeWayPass3},
    {kOption2ThreeWayPass4, kRunThreeWayPass4},
};

uint32_t RunFlagOfPass(uint32_t options) {
  for (const PassFlag& pass : kPassFlags) {
    if (options & pass.option) return pass.run_flag;
  }
  return 0;
}

}  // namespace

Result BeginThreeWayPass(CConfigurationMgr& configuration) {
  if (!(configuration.option_word2() & kOption2ThreeWay)) return kOk;
  const std::string& path = configuration.GetExtraPath();
  if (path.size() >= kPeerPathSize) return SE_E_BUFFER_TOO_SMALL;

  EndThreeWayPass(configuration);
  platform::GlobalHandle handle = nullptr;
  auto* const text = static_cast<char*>(ZRUTGlobalAlloc(kPeerPathSize, &handle));
  OwnedGlobal block(handle, GlobalFree{text});
  if (!text) return SE_E_OUT_OF_MEMORY;
  text[path.copy(text, path.size())] = '\0';
  configuration.SetHistoryPath(std::move(block));
  configuration.GetTranslatorContext()->run_flags |= kRunThreeWay | RunFlagOfPass(configuration.option_word2());
  return kOk;
}

void EndThreeWayPass(CConfigurationMgr& configuration) {
  uint32_t& run_flags = configuration.GetTranslatorContext()->run_flags;
  run_flags &= ~kRunThreeWay;
  for (const PassFlag& pass : kPassFlags) run_flags &= ~pass.run_flag;
  configuration.SetHistoryPath({});
}

}  // namespace zrbond
