// The flat profile "zrbond.cfg" of early versions, which is imported once when the profile file is created beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "runtime/profile/profile_records.h"

namespace zrbond {

class LegacyProfile {
 public:
  explicit LegacyProfile(std::string_view profile_path);

  // Opens the file. True when it exists, has a whole header and belongs to the configuration of this main system.
  bool CheckLegacyProfile(int16_t main_system_id);

  // The record of a section pair, or the default record when the file does not hold all of it.
  ProfileRecord ReadLegacyRecord(int32_t section);

  // Deletes the file, unless a record could not be read: then it may hold settings that were not imported.
  void RemoveIfImported();

 private:
  std::string path_;
  platform::File file_;
  bool missed_a_record_ = false;
};

}  // namespace zrbond
