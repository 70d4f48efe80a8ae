// A copy of a section pair's settings, for a host to read and change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/section/summary_settings.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/section_data.h"

namespace zrbond {

class CZRXProfile;

// The engine fills it from the profile, then adds what the tables know of the partner. It has no reference count:
// Release destroys it.
class CSectionDataImpl final : public ISectionData {
 public:
  [[nodiscard]] Result GetProfileValue(int32_t* value) override;
  [[nodiscard]] Result GetSectionId(int32_t* id) override;
  [[nodiscard]] Result GetSubSectionId(int32_t* id) override;
  [[nodiscard]] Result GetDirection(int16_t* direction) override;
  [[nodiscard]] Result SetDirection(int16_t direction) override;
  [[nodiscard]] Result GetProfileName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSystemName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSystemClsid(Guid* clsid) override;
  [[nodiscard]] Result GetEnabled(uint32_t* enabled) override;
  [[nodiscard]] Result SetEnabled(uint32_t enabled) override;
  [[nodiscard]] Result GetFlags(uint32_t* flags) override;
  [[nodiscard]] Result GetOption(uint32_t* option) override;
  [[nodiscard]] Result SetOption(uint32_t option) override;
  [[nodiscard]] Result GetSyncType(uint32_t* type) override;
  [[nodiscard]] Result SetSyncType(int32_t type) override;
  void Release() override { delete this; }
  [[nodiscard]] Result GetOptionPair(uint32_t* first, uint32_t* second) override;
  [[nodiscard]] Result SetOptionPair(uint32_t first, uint32_t second) override;
  [[nodiscard]] Result IsSyncTypeSupported(int16_t type, uint32_t* supported) override;
  [[nodiscard]] Result GetSummarySettings(ISyncSummarySettings** settings) override;
  [[nodiscard]] Result CopySummarySettings(ISyncSummarySettings* source) override;
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CSectionDataImpl() = default;

  // Takes the settings of the pair that `profile` has loaded, with the direction and sync type as hosts know them.
  void FillFromProfile(const CZRXProfile& profile);
  void SetSystemName(std::string_view utf8);
  // From its braced form; any other text gives the identifier of all zeros.
  void SetSystemClsid(std::string_view text);
  // The SectionAttrib of the main system's section and of the partner's.
  void SetSectionFlags(uint32_t first, uint32_t second) { shared_section_flags_ = first & second; }

 private:
  int32_t profile_value_ = 0;
  int32_t section_id_ = -1;
  int32_t sub_section_id_ = -1;
  int32_t sync_type_ = 0;
  uint32_t enabled_ = 0;
  uint32_t option_ = 0;
  int16_t direction_ = kSectionDirectionUnset;
  uint32_t flags_ = 0;
  std::u16string system_name_;
  std::u16string profile_name_;
  Guid system_clsid_{};
  uint32_t option_pair_first_ = 0;
  uint32_t option_pair_second_ = 0;
  uint32_t shared_section_flags_ = 0;
  RefPtr<CSyncSummarySettingsImpl> summary_settings_ = MakeRef<CSyncSummarySettingsImpl>();
};

}  // namespace zrbond
