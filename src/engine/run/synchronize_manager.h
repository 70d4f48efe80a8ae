// One run of one section pair through the translator.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/compiled_filter.h"
#include "filters/user_filter.h"
#include "peers/translator_entry_points.h"
#include "runtime/profile/profile.h"
#include "valuemaps/fixed_list_values_manager.h"

namespace zrbond {

class CConfigurationMgr;
class CSyncEngineImpl;

// Prepare, then Translate if that succeeded, then Finish in every case. None of the three throws. The translator holds
// the addresses of this object's members from Prepare to Finish.
class CSynchronizeManager {
 public:
  explicit CSynchronizeManager(CSyncEngineImpl& engine);

  // Hands the translator the pair's settings and opens a translator session.
  [[nodiscard]] Result Prepare(int32_t section);

  // Lets the translator exchange the records, and notes a plain success in the pair's profile. `text` may be null.
  [[nodiscard]] Result Translate(int32_t section, const Char* text);

  // Ends the translator session and takes back what Prepare put into the context.
  [[nodiscard]] Result Finish();

 private:
  // synchronize_manager.cpp
  [[nodiscard]] Result LoadPair(int32_t section);
  [[nodiscard]] Result BeginTranslatorSession();
  // Fails when the stored maps cannot be read, which would carry values to the wrong counterparts.
  [[nodiscard]] Result CreateValueMaps(int32_t section);
  // Stores the pair's default value maps when it has none.
  [[nodiscard]] Result CompletePairing(int32_t section);
  TranslatorCode TranslateWithRetries(const std::string& text);
  [[nodiscard]] Result RecordSuccess(int32_t section);
  [[nodiscard]] Result ResultOfRun(TranslatorCode code) const;

  // run_selection.cpp
  [[nodiscard]] Result SelectApplications();
  [[nodiscard]] Result SelectSectionsAndFiles(int32_t section);
  [[nodiscard]] Result SelectFiles(const TranslatorSectionEntry& main, const TranslatorSectionEntry& partner);
  bool IsMainFirst() const;

  // run_values.cpp
  [[nodiscard]] Result SetValue(ZrxValueId id, TranslatorValue value);
  [[nodiscard]] Result ChangeTranslatorFlags(uint32_t set, uint32_t clear);
  [[nodiscard]] Result SetDateRange();
  [[nodiscard]] Result SetOptionFlags();
  [[nodiscard]] Result SetTranslateMode();
  [[nodiscard]] Result SetChangeValues();

  // run_filter.cpp
  [[nodiscard]] Result SetUserFilter(int32_t row);
  void LoadUserFilter(int32_t key, const std::string& path, CZRUserFilterObj* filter);
  bool NeedsFilterRefresh(int relative_date_kind) const;

  CSyncEngineImpl& engine_;
  CConfigurationMgr& configuration_;
  TranslatorContext& context_;
  CZRXProfile profile_;
  std::unique_ptr<CFixedListValuesManager> value_maps_;
  std::unique_ptr<CompiledUserFilter> user_filter_;  // the translator's value 34
};

// Bits of ZRXV_TRANSLATE_MODE, whose meaning is the translator's.
inline constexpr uint32_t kTranslateMode1 = 0x1;
inline constexpr uint32_t kTranslateMode2 = 0x2;
inline constexpr uint32_t kTranslateOneWay = 0x20;

}  // namespace zrbond
