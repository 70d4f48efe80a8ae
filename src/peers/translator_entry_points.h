// What the translator ("zrx32.dll") exports, and the values and lists that pass through those entry points.
#pragma once

#include <cstdint>

#include "peers/connector_codes.h"
#include "peers/translator_context.h"
#include "platform/abi.h"
#include "platform/memory.h"
#include "platform/return_if.h"
#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kTranslatorFileName[] = "zrx32.dll";

// Answers of the translator and of the bridge to it; 0 is success, and the start-up and a translation have successes
// of their own too. The translator passes on the errors of its tables and a connector's answer as they stand, so
// numbers other than those named here can occur. The entry points themselves answer plain numbers, which the bridge
// takes as these.
enum class [[nodiscard]] TranslatorCode : int32_t {
  kOk = 0,
  kNotStarted = 5,
  kNoFolder = 8,
  kOutOfMemory = 11,
  kNotLoaded = 19,
  kCancelled = 25,
  kNoApplications = 29,
  kSessionStillOpen = 38,
  kNoSession = 39,
  kSystemUnreadable = 49,
  kEntryPointMissing = 90,
  kRetry = 104,            // run the translation again
  kStartedNoTables = 112,  // a success of the start-up
  kConnectorNotReady = ::zrbond::kConnectorNotReady,
  kConnectorReportedError = ::zrbond::kConnectorReportedError,
  kSuccess4250 = 4250,  // successes of a translation
  kSuccess4252 = 4252,
};

constexpr bool IsFailure(TranslatorCode code) { return code != TranslatorCode::kOk; }

// The translator's settings for a run. Those named by their number mean something only to the translator.
enum ZrxValueId : int32_t {
  ZRXV_RANGE_START = 3,  // day numbers
  ZRXV_RANGE_END = 4,
  ZRXV_TRANSLATE_MODE = 12,
  kTranslatorValue13 = 13,
  ZRXV_HOST_CALLBACKS = 15,
  ZRXV_TRANSLATOR_FLAGS = 20,
  ZRXV_FILTER_NUMBER = 25,  // the key of the selected user filter, or -1
  ZRXV_FILTER_FLAG = 26,    // 1 when the filter must be applied anew
  kTranslatorValue27 = 27,
  kTranslatorValue29 = 29,
  ZRXV_PROFILE = 31,      // the address of the pair's CZRXProfile
  ZRXV_USER_FILTER = 34,  // the address of the CompiledUserFilter, or 0
  kTranslatorValue38 = 38,
  kTranslatorValue41 = 41,
};

// A bit of ZRXV_TRANSLATOR_FLAGS: the compiled filter of ZRXV_USER_FILTER applies to the run.
inline constexpr uint32_t kTranslatorFlagUserFilter = 0x200000;

// An address, or a number of which only the low 32 bits count.
using TranslatorValue = uintptr_t;

// The section type that asks ZRX_dGetSectionList for every section.
inline constexpr int32_t kAllTranslatorSections = -1;
// In TranslatorSectionEntry::flags and as TranslatorSectionEntry::kind.
inline constexpr uint32_t kTranslatorSectionEnabled = 0x2;
inline constexpr int16_t kTranslatorSectionFileBased = 3;

ZRBOND_BEGIN_STORED

// One entry of the list that ZRX_dGetSectionList returns.
struct TranslatorSectionEntry {
  uint16_t section_id;   // for ZRX_dSelectSections
  int16_t section_type;  // sections of equal types can be paired
  uint8_t private_4[389];
  uint32_t flags;
  int16_t kind;
};
static_assert(sizeof(TranslatorSectionEntry) == 399);

// One entry of the application list: a system that the translator can work with.
struct TranslatorApplicationEntry {
  int16_t system_id;
  char name[64];             // UTF-8
  uint16_t has_system_type;  // 1 when the system's type is not 0
  uint16_t other_access;     // 1 when its access type is none of 0, 1 and 7
  uint16_t folder_access;    // 1 when its access type is 7
  uint16_t reserved;
  uint32_t attributes;
};
static_assert(sizeof(TranslatorApplicationEntry) == 78);

ZRBOND_END_STORED

// The entry points, each exported as "ZRX_d" followed by its name here. All texts are UTF-8.
namespace translator {

using StartUpEnterprise = int32_t ZRBOND_STDCALL(TranslatorContext* context, const char* library_folder,
                                                 uint32_t reserved, const char* configuration_name, int32_t first_flag,
                                                 int32_t second_flag, const char* configuration_path);
using ShutDown = int32_t ZRBOND_STDCALL(TranslatorContext* context);
using OpenTable = int32_t ZRBOND_STDCALL(TranslatorContext* context);
using CloseTable = int32_t ZRBOND_STDCALL(TranslatorContext* context);
using GetValue = int32_t ZRBOND_STDCALL(TranslatorContext* context, int32_t id, uint32_t* value);
using SetValue = int32_t ZRBOND_STDCALL(TranslatorContext* context, int32_t id, TranslatorValue value);
// The caller frees *list, a block of *count TranslatorSectionEntry.
using GetSectionList = int32_t ZRBOND_STDCALL(TranslatorContext* context, int16_t system_id, int32_t section_type,
                                              platform::GlobalHandle* list, int32_t* count);
using SelectApps = int32_t ZRBOND_STDCALL(TranslatorContext* context, int16_t first_system, int16_t second_system);
using SelectSections = int32_t ZRBOND_STDCALL(TranslatorContext* context, uint16_t first_section,
                                              uint16_t second_section);
using SelectFilesEx = int32_t ZRBOND_STDCALL(TranslatorContext* context, const char* first_file,
                                             const char* second_file, uint16_t first_exists, uint16_t second_exists);
using BeginSession = int32_t ZRBOND_STDCALL(TranslatorContext* context, uint32_t mode);
using EndSession = int32_t ZRBOND_STDCALL(TranslatorContext* context);
using TranslateEx = int32_t ZRBOND_STDCALL(TranslatorContext* context, uint32_t first_reserved, int16_t sync_type,
                                           const char* text, uint32_t second_reserved);

}  // namespace translator
}  // namespace zrbond
