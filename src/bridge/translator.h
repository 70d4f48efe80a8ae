// Calls into the translator ("zrx32.dll"), which carries out the record exchange of a synchronization.
//
// Each function calls the entry point of its own name and returns a TranslatorCode, which ResultFromEngineCode turns
// into a result. Before the start-up they answer kNotStarted; a translator that lacks the entry point gives
// kEntryPointMissing.
#pragma once

#include <cstdint>
#include <vector>

#include "peers/translator_context.h"
#include "peers/translator_entry_points.h"

namespace zrbond {

// Loads the translator from `library_folder`, or from beside it when that names a file, and starts it. kOk and
// kStartedNoTables are successes. A translator that was loaded stays loaded after a failure too, until
// ZRX_dShutDown.
TranslatorCode ZRX_dStartUpEnterprise(TranslatorContext* context, const char* library_folder,
                                      const char* configuration_name, int32_t first_flag, int32_t second_flag,
                                      const char* configuration_path);

// Stops the translator if it was started and unloads it, whatever it answers. It stays loaded only with
// kSessionStillOpen and kEntryPointMissing.
TranslatorCode ZRX_dShutDown(TranslatorContext* context);

// The translator keeps the tables file open. Whoever opens, copies or replaces that file has it closed meanwhile.
TranslatorCode ZRX_dOpenTable(TranslatorContext* context);
TranslatorCode ZRX_dCloseTable(TranslatorContext* context);

// Keeps the translator's tables closed for a scope, and has them opened again if closing them succeeded.
class ScopedTablesClosed {
 public:
  explicit ScopedTablesClosed(TranslatorContext* context)
      : context_(context), closed_(!IsFailure(ZRX_dCloseTable(context))) {}
  ScopedTablesClosed(const ScopedTablesClosed&) = delete;
  ScopedTablesClosed& operator=(const ScopedTablesClosed&) = delete;
  ~ScopedTablesClosed() {
    // Nobody is left to tell here; a translator that cannot open its tables again says so at its next use of them.
    if (closed_) static_cast<void>(ZRX_dOpenTable(context_));
  }

 private:
  TranslatorContext* context_;
  bool closed_;
};

TranslatorCode ZRX_dGetValue(TranslatorContext* context, ZrxValueId id, uint32_t* value);
TranslatorCode ZRX_dSetValue(TranslatorContext* context, ZrxValueId id, TranslatorValue value);

// The caller frees *list.
TranslatorCode ZRX_dGetSectionList(TranslatorContext* context, int16_t system_id, int32_t section_type,
                                   platform::GlobalHandle* list, int32_t* count);

// All sections of a system, copied out of the translator's list, which is freed. kOutOfMemory when that list
// cannot be locked or is shorter than its count says.
TranslatorCode ReadSectionList(TranslatorContext* context, int16_t system_id,
                               std::vector<TranslatorSectionEntry>* sections);

TranslatorCode ZRX_dSelectApps(TranslatorContext* context, int16_t first_system, int16_t second_system);
TranslatorCode ZRX_dSelectSections(TranslatorContext* context, uint16_t first_section, uint16_t second_section);
TranslatorCode ZRX_dSelectFilesEx(TranslatorContext* context, const char* first_file, const char* second_file,
                                  uint16_t first_exists, uint16_t second_exists);

TranslatorCode ZRX_dBeginSession(TranslatorContext* context, uint32_t mode);

// Both answer kNoSession unless ZRX_dBeginSession has succeeded.
TranslatorCode ZRX_dEndSession(TranslatorContext* context);
TranslatorCode ZRX_dTranslateEx(TranslatorContext* context, uint32_t first_reserved, int16_t sync_type,
                                const char* text, uint32_t second_reserved);

}  // namespace zrbond
