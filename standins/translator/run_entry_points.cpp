// The entry points of a run: what it is between, its session, and the translation itself.
#include "translator/data_access_runs.h"
#include "translator/synchronization.h"
#include "translator/translator.h"

namespace zrbond::standin {

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectApps(TranslatorContext* context, int16_t first_system,
                                                     int16_t second_system) {
  return WithTranslator(context, [&](Translator& translator) {
    translator.run().first_system = first_system;
    translator.run().second_system = second_system;
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectSections(TranslatorContext* context, uint16_t first_section,
                                                         uint16_t second_section) {
  return WithTranslator(context, [&](Translator& translator) {
    translator.run().first_section = first_section;
    translator.run().second_section = second_section;
    return 0;
  });
}

// The stand-in's connectors keep their records where the connector host says; the files are only noted.
ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSelectFilesEx(TranslatorContext* context, const char* first_file,
                                                        const char* second_file, uint16_t /*first_exists*/,
                                                        uint16_t /*second_exists*/) {
  return WithTranslator(context, [&](Translator& translator) {
    translator.run().first_file = first_file ? first_file : "";
    translator.run().second_file = second_file ? second_file : "";
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dBeginSession(TranslatorContext* context, uint32_t /*mode*/) {
  return WithTranslator(context, [&](Translator& translator) {
    if (translator.run().session_open) return NumberOf(TranslatorCode::kSessionStillOpen);
    translator.run().session_open = true;
    context->state |= kTranslatorStateSessionOpen;
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dEndSession(TranslatorContext* context) {
  return WithTranslator(context, [&](Translator& translator) {
    // A one-way run's flag holds for its session alone; the engine sets it but never clears it.
    constexpr TranslatorValue kOneWayFlag = 0x1000;
    translator.SetValue(ZRXV_TRANSLATOR_FLAGS, translator.GetValue(ZRXV_TRANSLATOR_FLAGS) & ~kOneWayFlag);
    translator.run() = {};
    context->state &= static_cast<uint16_t>(~kTranslatorStateSessionOpen);
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dTranslateEx(TranslatorContext* context, uint32_t /*first_reserved*/,
                                                      int16_t /*sync_type*/, const char* /*text*/,
                                                      uint32_t /*second_reserved*/) {
  return WithTranslator(context, [&](Translator& translator) {
    if (!translator.run().session_open) return NumberOf(TranslatorCode::kNoSession);
    if (context->run_flags & kRunReadsRecords) return NumberOf(ReadRecordsRun(translator));
    if (context->run_flags & kRunTransfersAttachments) return NumberOf(TransferAttachmentsRun(translator));
    return NumberOf(SynchronizePair(translator));
  });
}

}  // namespace zrbond::standin
