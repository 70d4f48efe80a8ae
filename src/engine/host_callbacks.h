// The callbacks that a host has registered, and the functions through which the outside modules reach them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "peers/translator_context.h"
#include "zrbond/sync_callback.h"

namespace zrbond {

// Owns the SyncCallbackList that the translator finds in its session block, with the confirmation and conflict data,
// but not the callbacks themselves. Use it only while the translator is started; Clear is safe at any time.
class HostCallbacks {
 public:
  explicit HostCallbacks(TranslatorContext& context);
  ~HostCallbacks();

  void Register(ISyncCallback* callback);
  // SE_E_NOT_FOUND when it is not registered. The data objects go with the last callback.
  [[nodiscard]] Result Unregister(ISyncCallback* callback);
  // Forgets the callbacks without touching the session block, which ends with the translator.
  void Clear();

  // Tells the data objects which section the coming run is about.
  [[nodiscard]] Result SetSection(int32_t section);

 private:
  void Publish();

  TranslatorContext& context_;
  std::vector<ISyncCallback*> callbacks_;
  std::unique_ptr<CConfirmationDataImpl> confirmation_;
  std::unique_ptr<CConflictResolutionDataImpl> conflict_;
  SyncCallbackList list_{};
};

// A TranslatorRequestFn. It asks only the callback that was registered last, and fails with connector codes.
[[nodiscard]] Result ZRBOND_CDECL TranslatorRequestCallback(const Guid* connector, uint32_t request,
                                                            uint32_t first_parameter, uint32_t second_parameter,
                                                            const void* input, uint32_t input_size, void** reply,
                                                            uint32_t* reply_size, TranslatorContext* context);

// A ConnectorMessageFn, whose `engine` is a CSyncEngineImpl. It tells the callbacks in order until one fails.
[[nodiscard]] Result ZRBOND_STDCALL ConnectorMessageCallback(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                             void* engine);

// A TablesProgressFn. It tells every callback, whatever they answer.
[[nodiscard]] Result ZRBOND_CDECL TablesProgressCallback(uint32_t stage, uint32_t first, uint32_t second,
                                                         TranslatorContext* context);

}  // namespace zrbond
