// Calls into the translator ("zrx32.dll"), which carries out the record exchange of a synchronization.
//
// Each function calls the entry point of its own name and returns 0 or a code of peers/translator_entry_points.h, which
// ResultFromEngineCode turns into a result. Before the start-up they answer kTranslatorNotStarted; a translator that
// lacks the entry point gives kTranslatorEntryPointMissing.
#pragma once

#include <cstdint>
#include <vector>

#include "peers/translator_context.h"
#include "peers/translator_entry_points.h"

namespace zrbond {

// Loads the translator from `library_folder`, or from beside it when that names a file, and starts it. 0 and
// kTranslatorStartedNoTables are successes. A translator that was loaded stays loaded after a failure too, until
// ZRX_dShutDown.
int32_t ZRX_dStartUpEnterprise(TranslatorContext* context, const char* library_folder, const char* configuration_name,
                               int32_t first_flag, int32_t second_flag, const char* configuration_path);

// Stops the translator if it was started and unloads it, whatever it answers. It stays loaded only with
// kTranslatorSessionStillOpen and kTranslatorEntryPointMissing.
int32_t ZRX_dShutDown(TranslatorContext* context);

// The translator keeps the tables file open. Whoever opens, copies or replaces that file has it closed meanwhile.
int32_t ZRX_dOpenTable(TranslatorContext* context);
int32_t ZRX_dCloseTable(TranslatorContext* context);

// Keeps the translator's tables closed for a scope, and has them opened again if closing them succeeded.
class ScopedTablesClosed {
 public:
  explicit ScopedTablesClosed(TranslatorContext* context) : context_(context), closed_(ZRX_dCloseTable(context) == 0) {}
  ScopedTablesClosed(const ScopedTablesClosed&) = delete;
  ScopedTablesClosed& operator=(const ScopedTablesClosed&) = delete;
  ~ScopedTablesClosed() {
    if (closed_) ZRX_dOpenTable(context_);
  }

 private:
  TranslatorContext* context_;
  bool closed_;
};

int32_t ZRX_dGetValue(TranslatorContext* context, ZrxValueId id, uint32_t* value);
int32_t ZRX_dSetValue(TranslatorContext* context, ZrxValueId id, TranslatorValue value);

// The caller frees *list.
int32_t ZRX_dGetSectionList(TranslatorContext* context, int16_t system_id, int32_t section_type,
                            platform::GlobalHandle* list, int32_t* count);

// All sections of a system, copied out of the translator's list, which is freed. kTranslatorOutOfMemory when that list
// cannot be locked or is shorter than its count says.
int32_t ReadSectionList(TranslatorContext* context, int16_t system_id, std::vector<TranslatorSectionEntry>* sections);

int32_t ZRX_dSelectApps(TranslatorContext* context, int16_t first_system, int16_t second_system);
int32_t ZRX_dSelectSections(TranslatorContext* context, uint16_t first_section, uint16_t second_section);
int32_t ZRX_dSelectFilesEx(TranslatorContext* context, const char* first_file, const char* second_file,
                           uint16_t first_exists, uint16_t second_exists);

int32_t ZRX_dBeginSession(TranslatorContext* context, uint32_t mode);

// Both answer kTranslatorNoSession unless ZRX_dBeginSession has succeeded.
int32_t ZRX_dEndSession(TranslatorContext* context);
int32_t ZRX_dTranslateEx(TranslatorContext* context, uint32_t first_reserved, int16_t sync_type, const char* text,
                         uint32_t second_reserved);

}  // namespace zrbond
