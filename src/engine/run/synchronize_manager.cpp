#include "engine/run/synchronize_manager.h"

#include "bridge/translator.h"
#include "engine/run/summary_attachments.h"
#include "engine/run/three_way_run.h"
#include "engine/sync_engine.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/result_translation.h"

namespace zrbond {
namespace {

constexpr uint32_t kTranslatorSessionMode = 1;
constexpr int kMaxRetries = 5;

// The pair's own filter is selected in the first row.
constexpr int32_t kPairFilterRow = 0;

}  // namespace

CSynchronizeManager::CSynchronizeManager(CSyncEngineImpl& engine)
    : engine_(engine), configuration_(engine.configuration()), context_(engine.context()) {}

Result CSynchronizeManager::Prepare(int32_t section) {
  return Guarded([&] {
    RETURN_IF_FAILED(LoadPair(section));
    RETURN_IF_FAILED(CompletePairing(section));
    RETURN_IF_FAILED(SetValue(kTranslatorValue27, profile_.direction == kSectionDirectionToPartner));
    IgnoreFailure(SetValue(ZRXV_PROFILE, reinterpret_cast<TranslatorValue>(&profile_)),
                  "the translator takes the profile once more when the run ends");
    RETURN_IF_FAILED(SelectApplications());
    RETURN_IF_FAILED(SelectSectionsAndFiles(section));
    RETURN_IF_FAILED(SetUserFilter(kPairFilterRow));
    RETURN_IF_FAILED(SetDateRange());
    RETURN_IF_FAILED(SetValue(kTranslatorValue13, profile_.option == 0));
    RETURN_IF_FAILED(CreateValueMaps(section));

    RETURN_IF_FAILED(BeginTranslatorSession());
    RETURN_IF_FAILED(SetOptionFlags());
    RETURN_IF_FAILED(BeginThreeWayPass(configuration_));
    RETURN_IF_FAILED(SetTranslateMode());
    RETURN_IF_FAILED(SetChangeValues());
    RETURN_IF_FAILED(engine_.PublishDirection(profile_.section_type, profile_.section_sub_type, profile_.direction,
                                              configuration_.option_word2() & kOption2OneWayOnce));
    return PrepareSummary(profile_.GetSummarySettings(), *context_.session);
  });
}

Result CSynchronizeManager::LoadPair(int32_t section) {
  if (!configuration_.IsInitialized() || !engine_.main_system()) return SE_E_NOT_INITIALIZED;
  if (!InRange(section, engine_.main_system()->sections)) return SE_E_INDEX_OUT_OF_RANGE;
  engine_.DescribeProfile(&profile_);
  if (IsFailure(profile_.Load(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
  return profile_.partner_name.empty() || profile_.enabled == 0 ? SE_E_NO_SECTIONS : kOk;
}

Result CSynchronizeManager::BeginTranslatorSession() {
  context_.cleared_at_begin = 0;
  const TranslatorCode code = ZRX_dBeginSession(&context_, kTranslatorSessionMode);
  return code == TranslatorCode::kConnectorNotReady ? SE_E_CONNECTOR_NOT_READY : ResultOfRun(code);
}

Result CSynchronizeManager::CreateValueMaps(int32_t section) {
  value_maps_ = std::make_unique<CFixedListValuesManager>(section, +profile_.partner_system_id,
                                                          platform::FolderOf(configuration_.GetProfilePath()));
  context_.value_maps = value_maps_.get();
  return value_maps_->load_failure();
}

Result CSynchronizeManager::CompletePairing(int32_t section) {
  const CFixedListValuesManager stored(section, +profile_.partner_system_id,
                                       platform::FolderOf(configuration_.GetProfilePath()));
  RETURN_IF_FAILED(stored.load_failure());
  // A pairing that was cut short after it was stored and before its maps were: without them, values would reach the
  // partner as they stand.
  return stored.found_stored() ? kOk : engine_.MapDefaultFields(section);
}

Result CSynchronizeManager::Translate(int32_t section, const Char* text) {
  return Guarded([&] {
    const TranslatorCode code = TranslateWithRetries(text ? platform::Utf16ToUtf8(text) : std::string());
    if (code == TranslatorCode::kSuccess4252) return SE_S_TRANSLATE_4252;
    if (code == TranslatorCode::kSuccess4250) return SE_S_TRANSLATE_4250;
    if (!IsFailure(code)) RETURN_IF_FAILED(RecordSuccess(section));
    return ResultOfRun(code);
  });
}

TranslatorCode CSynchronizeManager::TranslateWithRetries(const std::string& text) {
  const auto translate = [&] { return ZRX_dTranslateEx(&context_, 0, profile_.sync_type_code, text.c_str(), 0); };
  TranslatorCode code = translate();
  for (int retries = 0; code == TranslatorCode::kRetry && retries < kMaxRetries; ++retries) {
    uint32_t mode = 0;
    IgnoreFailure(ZRX_dGetValue(&context_, ZRXV_TRANSLATE_MODE, &mode), "a mode it cannot read is two-way");
    IgnoreFailure(SetValue(ZRXV_TRANSLATE_MODE, (mode & kTranslateOneWay) | kTranslateMode2),
                  "the retry answers for itself");
    code = translate();
  }
  return code;
}

// The records have been exchanged by now; a time that cannot be stored is still reported, since the section would
// otherwise show the previous run as its last one. The next run takes the same changes of the settings into account.
Result CSynchronizeManager::RecordSuccess(int32_t section) {
  CZRXProfile stored(configuration_.GetProfilePath());  // the translator may have changed `profile_`, or the file
  if (IsFailure(stored.Load(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
  stored.last_sync_time = platform::UtcNow();
  stored.changes_since_sync = 0;
  stored.last_direction = stored.direction;
  return IsFailure(stored.Save(ProfileNumber(section))) ? SE_E_PROFILE_RECORD_FAILED : kOk;
}

Result CSynchronizeManager::Finish() {
  if (!configuration_.IsInitialized()) return kOk;
  return Guarded([&] {
    const bool three_way = configuration_.option_word2() & kOption2ThreeWay;
    configuration_.SetOptions(0, 0, 0, kOption2OneWayOnce, nullptr);
    IgnoreFailure(SetValue(ZRXV_PROFILE, reinterpret_cast<TranslatorValue>(&profile_)),
                  "the session must end whatever the translator made of it");
    const TranslatorCode code = ZRX_dEndSession(&context_);
    // Whatever the translator answered, so that the next run is not taken for a pass of this one.
    if (three_way) EndThreeWayPass(configuration_);
    context_.value_maps = nullptr;
    value_maps_.reset();
    if (!IsFailure(code)) FinishSummary(*context_.session);
    return ResultOfRun(code);
  });
}

Result CSynchronizeManager::ResultOfRun(TranslatorCode code) const {
  if (code == TranslatorCode::kConnectorReportedError) {
    return TranslateConnectorResult(kConnectorReportedError, &context_, SE_E_CONNECTOR_ERROR_REPORTED);
  }
  return ResultFromEngineCode(code);
}

}  // namespace zrbond
