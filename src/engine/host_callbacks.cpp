#include "engine/host_callbacks.h"

#include <algorithm>

#include "bridge/translator.h"
#include "connectors/descriptions/connector_request_info.h"
#include "engine/sync_engine.h"
#include "platform/return_if.h"
#include "results/callbacks/confirmation_data.h"
#include "results/callbacks/conflict_resolution_data.h"
#include "runtime/errors/result_translation.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

uint32_t FlagsOf(ISyncCallback& callback) {
  uint32_t flags = 0;
  return Failed(callback.GetFlags(&flags)) ? 0 : flags;
}

// A callback may register or unregister while it is called, so a walk looks at the list anew for every step.
int32_t CallbackCount(const TranslatorContext& context) {
  return context.session && context.session->callback_list ? context.session->callback_list->count : 0;
}

ISyncCallback& CallbackAt(const TranslatorContext& context, int32_t index) {
  return *context.session->callback_list->callbacks[index];
}

[[nodiscard]] Result RequestFailureForConnector(Result failure) {
  if (failure == SE_E_CANCELLED) return kConnectorRequestCancelledResult;
  return failure == SE_E_CODE_15391 ? kConnectorRequestRefusedResult : kConnectorRequestUnansweredResult;
}

[[nodiscard]] Result CopyReplyOut(ByteSpan answer, void** reply, uint32_t* reply_size) {
  if (answer.empty() || !reply || !reply_size) return kOk;
  void* const copy = platform::AllocateTask(answer.size());
  if (!copy) return SE_E_OUT_OF_MEMORY;
  std::memcpy(copy, answer.data(), answer.size());
  *reply = copy;
  *reply_size = static_cast<uint32_t>(answer.size());
  return kOk;
}

}  // namespace

HostCallbacks::HostCallbacks(TranslatorContext& context) : context_(context) {}

HostCallbacks::~HostCallbacks() = default;

void HostCallbacks::Register(ISyncCallback* callback) {
  const uint32_t flags = FlagsOf(*callback);
  if ((flags & kCallbackConfirmations) && !confirmation_) confirmation_ = std::make_unique<CConfirmationDataImpl>();
  if ((flags & kCallbackConflicts) && !conflict_) conflict_ = std::make_unique<CConflictResolutionDataImpl>();
  // Without it the translator only reports no progress; the callback is registered all the same.
  if (flags & kCallbackProgress) static_cast<void>(ZRX_dSetValue(&context_, ZRXV_HOST_CALLBACKS, 1));
  callbacks_.push_back(callback);
  Publish();
}

Result HostCallbacks::Unregister(ISyncCallback* callback) {
  const auto found = std::find(callbacks_.begin(), callbacks_.end(), callback);
  if (found == callbacks_.end()) return SE_E_NOT_FOUND;
  callbacks_.erase(found);
  if (callbacks_.empty()) Clear();
  Publish();
  return kOk;
}

void HostCallbacks::Clear() {
  callbacks_.clear();
  confirmation_.reset();
  conflict_.reset();
  list_ = {};
}

Result HostCallbacks::SetSection(int32_t section) {
  if (confirmation_) RETURN_IF_FAILED(confirmation_->SetAnswer(section));
  if (conflict_) RETURN_IF_FAILED(conflict_->SetUserChoice(section));
  return kOk;
}

void HostCallbacks::Publish() {
  list_ = {.callbacks = callbacks_.data(),
           .count = static_cast<int32_t>(callbacks_.size()),
           .confirmation = confirmation_.get(),
           .conflict = conflict_.get()};
  if (context_.session) context_.session->callback_list = callbacks_.empty() ? nullptr : &list_;
}

Result ZRBOND_CDECL TranslatorRequestCallback(const Guid* connector, uint32_t request, uint32_t first_parameter,
                                              uint32_t second_parameter, const void* input, uint32_t input_size,
                                              void** reply, uint32_t* reply_size, TranslatorContext* context) {
  return Guarded([&] {
    const int32_t count = context ? CallbackCount(*context) : 0;
    if (count < 1) return kConnectorRequestUnansweredResult;
    ISyncCallback& callback = CallbackAt(*context, count - 1);
    if (!(FlagsOf(callback) & kCallbackConnectorRequests)) return kConnectorRequestUnansweredResult;

    const Owned<CConnectorRequestInfo> info(
        new CConnectorRequestInfo(request, connector, first_parameter, second_parameter, input, input_size));
    const Result answer = callback.OnConnectorRequest(info.get());
    if (Failed(answer)) return RequestFailureForConnector(answer);
    RETURN_IF_FAILED(CopyReplyOut(info->GetOutputData(), reply, reply_size));
    return answer;
  });
}

Result ZRBOND_STDCALL ConnectorMessageCallback(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* engine) {
  if (!engine) return kOk;
  const TranslatorContext& context = static_cast<CSyncEngineImpl*>(engine)->context();
  Result result = kOk;
  for (int32_t i = 0; i < CallbackCount(context) && Succeeded(result); ++i) {
    ISyncCallback& callback = CallbackAt(context, i);
    if (!(FlagsOf(callback) & kCallbackConnectorMessages)) continue;
    result = callback.OnConnectorMessage(a, b, c, d);
    if (result == E_NOTIMPL) result = kOk;
  }
  return result == SE_E_CANCELLED ? kConnectorRequestCancelledResult : result;
}

Result ZRBOND_CDECL TablesProgressCallback(uint32_t stage, uint32_t first, uint32_t second,
                                           TranslatorContext* context) {
  if (!context) return SE_E_NULL_POINTER;
  for (int32_t i = 0; i < CallbackCount(*context); ++i) {
    ISyncCallback& callback = CallbackAt(*context, i);
    if (FlagsOf(callback) & kCallbackTablesProgress) {
      IgnoreFailure(callback.OnTablesProgress(stage, first, second), "progress is only told, never asked");
    }
  }
  return kOk;
}

}  // namespace zrbond
