// Loading and saving a CZRXProfile.
#include <array>
#include <bit>
#include <string>

#include "runtime/profile/profile.h"
#include "runtime/profile/profile_file.h"
#include "runtime/profile/profile_log.h"
#include "runtime/profile/profile_streams.h"

namespace zrbond {
namespace {

using platform::kStorageNotFound;
using platform::Storage;

// For the streams that a profile does without until it is first saved.
[[nodiscard]] ProfileError ErrorUnlessMissing(Result result) {
  // Turns only kStorageNotFound into success; other failures still reach the caller.
  return result == kStorageNotFound ? kProfileOk : ProfileErrorFromStorage(result);
}

// The number after the last pair's is accepted too.
[[nodiscard]] ProfileError CheckNumber(const CZRXProfile& profile, int32_t number) {
  // Needs the section_count of the opened file, so callers run OpenZPF first. With a count of 3,
  // the first pair number and the three after it pass, and the next is refused. Testing the lower
  // bound first also keeps the subtraction from overflowing for a very negative number.
  const bool is_pair = number >= kFirstPairProfileNumber && number - kFirstPairProfileNumber <= profile.section_count;
  return is_pair || number == kDefaultProfileNumber ? kProfileOk : kProfileRefused;
}

[[nodiscard]] ProfileError LoadRecord(const Storage& configuration, int32_t number, CZRXProfile& profile) {
  ProfileRecord record = CZRXProfile::MakeDefaultRecord();
  const Result read = ReadStreamOver(configuration, RecordStreamName(number), &record);
  // Unlike the summary settings and the file map, the record must exist. The object is then left
  // without one, and the caller gets an error of its own for this case.
  if (read == kStorageNotFound) return kProfileStreamNotFound;
  RETURN_IF_ERROR(ProfileErrorFromStorage(read));
  profile.RecordToObject(record);
  return kProfileOk;
}

[[nodiscard]] ProfileError LoadSummarySettings(const Storage& configuration, int32_t number, CZRXProfile& profile) {
  // Starts at zeros, which are what the profile gets when the stream is missing.
  ProfileSummarySettings settings;
  RETURN_IF_ERROR(ErrorUnlessMissing(ReadStreamOver(configuration, SettingsStreamName(number), &settings)));
  profile.SetSummarySettings(settings);
  return kProfileOk;
}

[[nodiscard]] ProfileError SaveFileMap(const Storage& configuration, int32_t number, CZRXProfile& profile) {
  bool changed = false;
  RETURN_IF_ERROR(ProfileErrorFromStorage(WriteFileMap(configuration, number, profile, &changed)));
  if (changed) profile.MarkChanged(kChangedFolderMap);
  return kProfileOk;
}

// Compares the object with what is stored, marks the differences, then writes. The stored record
// has to be read before it is overwritten.
[[nodiscard]] ProfileError SaveRecord(const Storage& configuration, int32_t number, CZRXProfile& profile) {
  const std::string name = RecordStreamName(number);
  // All bytes are zero here, unlike in ProfileRecord{}, whose filter keys are 0xFFFF. On a first
  // save, empty filter rows therefore count as changed.
  auto previous = std::bit_cast<ProfileRecord>(std::array<uint8_t, sizeof(ProfileRecord)>{});  // missing bytes are 0
  RETURN_IF_ERROR(ErrorUnlessMissing(ReadStreamOver(configuration, name, &previous)));
  profile.MarkChanged(CZRXProfile::ComputeChangeMask(profile.ObjectToRecord(), previous));
  // The record is built a second time on purpose: the one compared above was made before
  // MarkChanged, so its change masks would lack the new bits.
  return ProfileErrorFromStorage(WriteStreamStart(configuration, name, profile.ObjectToRecord()));
}

bool WriteHeader(const Storage& configuration, const CZRXProfile& profile) {
  const ProfileHeaderRecord header = profile.MakeHeaderRecord();
  platform::Stream stream;
  return Succeeded(configuration.OpenStream(kProfileHeaderStream, &stream)) &&
         Succeeded(stream.Write(&header, sizeof(header)));
}

}  // namespace

// Resets the object, then fills it from the file under the folder lock, which the local
// ProfileFile holds until return. A failing step returns at once and undoes nothing, so after an
// error the object may hold the header without a record.
ProfileError CZRXProfile::Load(int32_t number) {
  Reset(false);
  current_number = number;
  ProfileFile file(*this);
  RETURN_IF_ERROR(file.OpenZPF());
  RETURN_IF_ERROR(CheckNumber(*this, number));
  RETURN_IF_ERROR(LoadRecord(file.configuration(), number, *this));
  RETURN_IF_ERROR(LoadSummarySettings(file.configuration(), number, *this));
  // A map that cannot be read must not pass for an empty one, which the next Save would store.
  return ErrorUnlessMissing(ReadFileMap(file.configuration(), number, *this));
}

ProfileError CZRXProfile::Save(int32_t number) {
  current_number = number;
  ProfileFile file(*this);
  RETURN_IF_ERROR(file.OpenZPF());
  RETURN_IF_ERROR(CheckNumber(*this, number));
  // The map goes before the record: a changed map marks kChangedFolderMap on the profile, and
  // SaveRecord then stores the masks with that bit included.
  RETURN_IF_ERROR(SaveFileMap(file.configuration(), number, *this));
  RETURN_IF_ERROR(SaveRecord(file.configuration(), number, *this));
  RETURN_IF_ERROR(ProfileErrorFromStorage(WriteStreamStart(file.configuration(), SettingsStreamName(number), summary)));
  // Success is reported only once the file has closed without error. The early returns above leave
  // closing to the destructor, as they already carry an error.
  return file.Close();
}

// Neither direction creates a file or a configuration. False covers a missing file and a failed
// access alike; ReadStoredHeader returns the Result that tells them apart.
bool CZRXProfile::ReadWriteHeader(bool write) {
  if (!write) return Succeeded(ReadStoredHeader());
  ProfileFile file(*this);
  if (Failed(file.OpenForHeader())) return false;
  return WriteHeader(file.configuration(), *this) && !IsFailure(file.Close());
}

Result CZRXProfile::ReadStoredHeader() {
  ProfileFile file(*this);
  RETURN_IF_FAILED(file.OpenForHeader());
  // Zeroed, so a stream shorter than the record leaves the remaining members at 0. The object
  // takes the header over only after the read has succeeded.
  ProfileHeaderRecord header{};
  RETURN_IF_FAILED(ReadStreamOver(file.configuration(), kProfileHeaderStream, &header));
  HeaderToObject(header);
  return kOk;
}

ProfileError CZRXProfile::CreateZPFFile() {
  // Checked before a ProfileFile exists, because its constructor already derives the folder to
  // lock from the path.
  if (path.empty()) return kProfileLog.Error(kProfileNoPath);
  // The temporary lives to the end of the statement, so the lock is held throughout CreateZPF.
  return ProfileFile(*this).CreateZPF();
}

}  // namespace zrbond
