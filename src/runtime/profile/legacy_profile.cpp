#include "runtime/profile/legacy_profile.h"

#include <cstddef>

#include "platform/paths.h"
#include "runtime/files/files.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

constexpr std::string_view kFileName = "zrbond.cfg";

// The records begin inside what is checked as the header; the files are laid out that way. The first is a default
// record, and each is the start of a ProfileRecord.
constexpr int64_t kRecordsOffset = 35;
constexpr size_t kRecordSize = offsetof(ProfileRecord, last_sync_time);
static_assert(kRecordSize == 597);

}  // namespace

LegacyProfile::LegacyProfile(std::string_view profile_path)
    : path_(platform::FolderOf(profile_path).append(kFileName)) {}

bool LegacyProfile::CheckLegacyProfile(int16_t main_system_id) {
  if (IsFailure(ZRUTOpenFile(path_, platform::OpenMode::kRead, &file_))) return false;
  ProfileHeaderRecord header{};
  return file_.ReadAt(0, &header, sizeof(header)) == platform::Error::kOk && header.main_system_id == main_system_id;
}

ProfileRecord LegacyProfile::ReadLegacyRecord(int32_t section) {
  ProfileRecord record = CZRXProfile::MakeDefaultRecord();
  const int64_t offset = kRecordsOffset + int64_t{kRecordSize} * (section + 1);
  if (file_.ReadAt(offset, &record, kRecordSize) == platform::Error::kOk) return record;
  missed_a_record_ = true;
  return CZRXProfile::MakeDefaultRecord();
}

void LegacyProfile::RemoveIfImported() {
  static_cast<void>(ZRUTCloseFile(&file_));  // it was only read
  if (!missed_a_record_) {
    IgnoreFailure(platform::RemoveFile(path_), "one that stays is ignored, now that the profile file exists");
  }
}

}  // namespace zrbond
