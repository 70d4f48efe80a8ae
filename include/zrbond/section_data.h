// The settings of one section pair.
//
// A null pointer gives SE_E_NULL_POINTER, and so does a bad value unless its operation says otherwise.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// Which way records travel between the main system and its partner.
enum SectionDirection : int16_t {
  kSectionDirectionUnset = -1,
  kSectionDirectionToMain = 0,
  kSectionDirectionToPartner = 1,
  kSectionDirectionTwoWay = 2,
  kSectionDirection3 = 3,         // handed on to the translator engine, which gives it its meaning
  kSectionDirectionUnpaired = 4,  // can be read, but not set
  kSectionDirectionExtendedToMain = 6,
  kSectionDirectionExtendedToPartner = 7,
};

// The sync types are 0 to this one, which alone needs the support of both connectors. The translator engine gives them
// their meaning.
inline constexpr int32_t kLastSectionSyncType = 5;

// Bits of ISectionData::GetFlags.
inline constexpr uint32_t kSectionDataFlagFirstWord = 0x1;  // the profile's first flag word is set
inline constexpr uint32_t kSectionDataFlagFromProfile = 0x2;
inline constexpr uint32_t kSectionDataFlagSecondWord = 0x4;  // its second flag word is set
inline constexpr uint32_t kSectionDataFlagExtendedDirection = 0x8;

// How much of a section pair's past runs is kept. Reference-counted.
class ISyncSummarySettings {
 public:
  // The number of runs that ISyncEngine::GetSyncSummary shows; 0 means no summary. Not negative.
  [[nodiscard]] virtual Result SetMaxCount(int32_t count) = 0;
  [[nodiscard]] virtual Result GetMaxCount(int32_t* count) = 0;
  // Two numbers that are stored with the count. A negative `second` is refused, but `first` is stored even then.
  [[nodiscard]] virtual Result SetParameters(uint32_t first, int32_t second) = 0;
  // One of the two pointers may be null.
  [[nodiscard]] virtual Result GetParameters(uint32_t* first, int32_t* second) = 0;
  // Returns the new count.
  virtual uint32_t Release() = 0;

 protected:
  ~ISyncSummarySettings() = default;
};

// A copy of a section pair's settings. Changes count once it is handed to ISyncEngine::SetSectionData.
class ISectionData {
 public:
  // The number of the main system's section among its connector's sections.
  [[nodiscard]] virtual Result GetProfileValue(int32_t* value) = 0;
  // The section's type and sub-type.
  [[nodiscard]] virtual Result GetSectionId(int32_t* id) = 0;
  [[nodiscard]] virtual Result GetSubSectionId(int32_t* id) = 0;
  // A SectionDirection.
  [[nodiscard]] virtual Result GetDirection(int16_t* direction) = 0;
  [[nodiscard]] virtual Result SetDirection(int16_t direction) = 0;
  // The names of the pair and of the partner. `size` comes in as the buffer's capacity in characters and goes out as
  // the length that the text needs with its terminator; SE_E_BUFFER_TOO_SMALL when that is more. `buffer` may be null.
  [[nodiscard]] virtual Result GetProfileName(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetSystemName(Char* buffer, int32_t* size) = 0;
  // The partner's class identifier; all zero without a partner.
  [[nodiscard]] virtual Result GetSystemClsid(Guid* clsid) = 0;
  // Not 0 when ISyncEngine::SynchronizeAll includes the pair.
  [[nodiscard]] virtual Result GetEnabled(uint32_t* enabled) = 0;
  [[nodiscard]] virtual Result SetEnabled(uint32_t enabled) = 0;
  // The kSectionDataFlag bits.
  [[nodiscard]] virtual Result GetFlags(uint32_t* flags) = 0;
  // A number for the translator engine.
  [[nodiscard]] virtual Result GetOption(uint32_t* option) = 0;
  [[nodiscard]] virtual Result SetOption(uint32_t option) = 0;
  // 0 to kLastSectionSyncType, else SE_E_BAD_SECTION_INDEX.
  [[nodiscard]] virtual Result GetSyncType(uint32_t* type) = 0;
  [[nodiscard]] virtual Result SetSyncType(int32_t type) = 0;
  // Destroys the section data.
  virtual void Release() = 0;
  // Two more numbers for the translator engine. Either pointer may be null.
  [[nodiscard]] virtual Result GetOptionPair(uint32_t* first, uint32_t* second) = 0;
  [[nodiscard]] virtual Result SetOptionPair(uint32_t first, uint32_t second) = 0;
  // 1 or 0. SE_E_BAD_SECTION_INDEX for a number that is no sync type, SE_E_NO_SECTIONS without a partner.
  [[nodiscard]] virtual Result IsSyncTypeSupported(int16_t type, uint32_t* supported) = 0;
  // This object's own settings, not a copy. The caller releases them.
  [[nodiscard]] virtual Result GetSummarySettings(ISyncSummarySettings** settings) = 0;
  // Copies the count and the parameters of `source`, which stays the caller's.
  [[nodiscard]] virtual Result CopySummarySettings(ISyncSummarySettings* source) = 0;

 protected:
  ~ISectionData() = default;
};

}  // namespace zrbond
