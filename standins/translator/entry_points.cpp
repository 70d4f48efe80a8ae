// The entry points for starting and stopping, the tables and the values.
#include "translator/translator.h"

namespace zrbond::standin {

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dStartUpEnterprise(TranslatorContext* context, const char* library_folder,
                                                            uint32_t /*reserved*/, const char* configuration_name,
                                                            int32_t /*first_flag*/, int32_t /*second_flag*/,
                                                            const char* configuration_path) {
  if (!context || !library_folder || !configuration_name || !configuration_path)
    return NumberOf(kTranslatorBadArgument);
  return GuardedAnswer(NumberOf(TranslatorCode::kOutOfMemory), [&] {
    return Translator::StartUp(context, library_folder, configuration_name, configuration_path);
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dShutDown(TranslatorContext* context) {
  return GuardedAnswer(NumberOf(TranslatorCode::kOutOfMemory), [&] { return Translator::ShutDown(context); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dOpenTable(TranslatorContext* context) {
  return WithTranslator(context, [](Translator& translator) { return translator.OpenTables(); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dCloseTable(TranslatorContext* context) {
  return WithTranslator(context, [](Translator& translator) { return translator.CloseTables(); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dGetValue(TranslatorContext* context, int32_t id, uint32_t* value) {
  if (!value) return NumberOf(kTranslatorBadArgument);
  return WithTranslator(context, [&](const Translator& translator) {
    *value = static_cast<uint32_t>(translator.GetValue(id));
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dSetValue(TranslatorContext* context, int32_t id, TranslatorValue value) {
  return WithTranslator(context, [&](Translator& translator) {
    translator.SetValue(id, value);
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRX_dGetSectionList(TranslatorContext* context, int16_t system_id,
                                                         int32_t section_type, platform::GlobalHandle* list,
                                                         int32_t* count) {
  if (!list || !count) return NumberOf(kTranslatorBadArgument);
  return WithTranslator(context, [&](const Translator& translator) {
    return translator.GetSectionList(system_id, section_type, list, count);
  });
}

}  // namespace zrbond::standin
