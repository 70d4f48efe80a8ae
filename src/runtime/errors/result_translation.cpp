#include "runtime/errors/result_translation.h"

#include <span>

#include "peers/connector_codes.h"
#include "peers/translator_context.h"
#include "peers/translator_entry_points.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

struct Translation {
  int32_t code;
  Result result;
};

// Left without a facility, because ISyncEngine::Initialize makes a success of it and everyone else a failure.
constexpr Result kBareNumberForStartedNoTables = 15310;

constexpr uint32_t kConnectorFacilityFailure = 0x82BC0000;

constexpr Translation kEngineTranslations[] = {
    {0, kOk},
    {7, SE_E_FILE_ACCESS},
    {NumberOf(TranslatorCode::kNoFolder), SE_E_CODE_15004},
    {10, SE_E_CODE_15021},
    {NumberOf(TranslatorCode::kOutOfMemory), SE_E_OUT_OF_MEMORY},
    {12, SE_E_FILE_ACCESS},
    {13, SE_E_BAD_INDEX},
    {15, SE_E_CODE_15069},
    {18, SE_E_CODE_15026},
    {NumberOf(TranslatorCode::kNotLoaded), SE_E_LOAD_LIBRARY_FAILED},
    {20, SE_E_LOAD_LIBRARY_FAILED},
    {NumberOf(TranslatorCode::kCancelled), SE_E_CANCELLED},
    {28, SE_E_BAD_INDEX},
    {NumberOf(TranslatorCode::kNoApplications), SE_E_NO_FIELD_LIST},
    {30, SE_E_FILE_ACCESS},
    {37, SE_E_CODE_15069},
    {46, SE_E_STREAM_NOT_FOUND},
    {48, SE_E_FIELD_MAP_NOT_LOADED},
    {NumberOf(TranslatorCode::kSystemUnreadable), SE_E_CODE_15011},
    {50, SE_E_CODE_15012},
    {52, kOk},
    {53, SE_E_CODE_15051},
    {66, SE_E_LOCK_TIMEOUT},
    {74, SE_E_CODE_15049},
    {96, SE_E_CODE_15393},
    {97, SE_E_CODE_15392},
    {NumberOf(TranslatorCode::kStartedNoTables), kBareNumberForStartedNoTables},
};

constexpr Translation kConnectorTranslations[] = {
    {kConnectorCancelled, SE_E_CANCELLED},
    {4073, SE_E_CODE_15095},
    {kConnectorNotReady, SE_E_CONNECTOR_NOT_READY},
    {kConnectorNoData, SE_E_CONNECTOR_NO_DATA},
    {kConnectorRequestFailed, SE_E_CONNECTOR_REQUEST_FAILED},
    {kConnectorBufferTooSmall, SE_E_BUFFER_TOO_SMALL},
    {4247, SE_E_CODE_15371},
    {4253, SE_E_CODE_15341},
    {4254, SE_E_INVALID_KIND},
    {4255, SE_E_CODE_15343},
    {4259, SE_E_CODE_15369},
    {4260, SE_S_CONNECTOR_4260},
    {4261, SE_E_CODE_15144},
    {4262, SE_S_CONNECTOR_4262},
    {kConnectorInfoFallback, SE_E_CONNECTOR_INFO_FALLBACK},
    {kConnectorInfoEmpty, SE_E_CONNECTOR_INFO_EMPTY},
    {kConnectorNoSession, SE_E_NO_CONNECTOR_SESSION},
    {4267, SE_E_CODE_15387},
    {4584, SE_E_CODE_15388},
};

[[nodiscard]] Result Translate(std::span<const Translation> table, int32_t code, Result without_row) {
  for (const Translation& row : table) {
    if (row.code == code) return row.result;
  }
  return without_row;
}

[[nodiscard]] Result ReportedResult(const TranslatorContext* context) {
  if (!context || !context->session) return SE_E_CONNECTOR_ERROR_REPORTED;
  const Result reported = context->session->reported_result;
  return reported == FailureFromNumber(kConnectorReportedError) ? SE_E_CONNECTOR_ERROR_REPORTED : reported;
}

}  // namespace

Result ResultFromEngineCode(TranslatorCode code) {
  return IsFailure(code) ? FailureFromNumber(TranslateEngineResult(code)) : kOk;
}

Result TranslateEngineResult(TranslatorCode code) {
  return Translate(kEngineTranslations, NumberOf(code), NumberOf(code));
}

Result TranslateConnectorResult(int32_t code, const TranslatorContext* context, Result fallback) {
  if (code == kConnectorReportedError) return ReportedResult(context);
  const Result in_connector_facility = MakeResult(kConnectorFacilityFailure | static_cast<uint32_t>(code));
  return Translate(kConnectorTranslations, code, fallback != 0 ? fallback : in_connector_facility);
}

}  // namespace zrbond
