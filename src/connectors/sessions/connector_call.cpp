#include "connectors/sessions/connector_call.h"

#include "connectors/configuration/configuration_manager.h"
#include "runtime/errors/result_translation.h"
#include "runtime/memory/global_memory.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

// TranslateConnectorResult finds the result in the session block.
void TakeOverReportedError(const ReportedError& error, TranslatorContext& context) {
  if (error.text) {
    if (error.text_handle != context.error_text_handle) FreeReportedErrorText(context);
    context.error_text_handle = error.text_handle;
    context.error_text = error.text;
  }
  if (context.session) context.session->reported_result = error.result;
}

[[nodiscard]] Result MeaningOf(int32_t answer, const AnswerRules& rules, const ReportedError* error,
                               TranslatorContext& context) {
  const bool reported = answer == kConnectorReportedError && error;
  if (reported) TakeOverReportedError(*error, context);
  for (const AnswerMeaning& meaning : rules.listed) {
    if (meaning.answer == answer) return meaning.result;
  }
  return reported || rules.general_meanings ? TranslateConnectorResult(answer, &context, rules.fallback)
                                            : rules.fallback;
}

}  // namespace

Result ResultOfAnswer(const ConnectorLink& link, int32_t answer, const AnswerRules& rules, const ReportedError* error) {
  if (answer == 0) return kOk;
  const Result result = MeaningOf(answer, rules, error, *link.configuration->GetTranslatorContext());
  return Succeeded(result) && rules.needs_answer_0 ? SE_E_CONNECTOR_REQUEST_FAILED : result;
}

void FreeReportedErrorText(TranslatorContext& context) {
  if (context.error_text_handle) ZRUTGlobalFree(context.error_text_handle, context.error_text);
  context.error_text_handle = nullptr;
  context.error_text = nullptr;
}

ConnectorBlock::~ConnectorBlock() {
  if (handle_) ZRUTGlobalFree(handle_, data_);
}

ByteSpan ConnectorBlock::Bytes() {
  if (!data_) data_ = platform::LockGlobal(handle_);
  if (!data_) return {};
  return {static_cast<const uint8_t*>(data_), platform::GlobalBlockSize(handle_)};
}

}  // namespace zrbond
