#include "runtime/profile/profile_file.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "runtime/errors/result_translation.h"
#include "runtime/profile/legacy_profile.h"
#include "runtime/profile/profile_conversion.h"
#include "runtime/profile/profile_log.h"
#include "runtime/profile/profile_streams.h"

namespace zrbond {
namespace {

using platform::kStorageNotFound;
using platform::kStoragePathNotFound;
using platform::Storage;

constexpr size_t kMaxConfigNameLength = 15;

// kStorageNotFound unless the file holds exactly one configuration.
[[nodiscard]] Result OnlyConfigName(const Storage& root, std::string* name) {
  std::vector<platform::StorageElement> elements;
  RETURN_IF_FAILED(root.List(&elements));
  std::erase_if(elements, [](const auto& element) { return !element.name.starts_with(kProfileConfigPrefix); });
  if (elements.size() != 1) return kStorageNotFound;
  *name = elements.front().name.substr(0, kMaxConfigNameLength);
  return kOk;
}

[[nodiscard]] Result ReadVersion(const Storage& root, uint32_t* version) {
  platform::Stream stream;
  RETURN_IF_FAILED(root.OpenStream(kProfileVersionStream, &stream));
  return stream.ReadExactly(version, sizeof(*version));
}

[[nodiscard]] Result WriteFirstStreams(const Storage& configuration, const CZRXProfile& profile,
                                       LegacyProfile* legacy) {
  const ProfileRecord defaults = CZRXProfile::MakeDefaultRecord();
  RETURN_IF_FAILED(WriteStreamStart(configuration, kProfileHeaderStream, profile.MakeHeaderRecord()));
  RETURN_IF_FAILED(WriteStreamStart(configuration, RecordStreamName(kDefaultProfileNumber), defaults));
  for (int32_t section = 0; section < profile.section_count; ++section) {
    const ProfileRecord record = legacy ? legacy->ReadLegacyRecord(section) : defaults;
    RETURN_IF_FAILED(WriteStreamStart(configuration, RecordStreamName(ProfileNumber(section)), record));
  }
  return kOk;
}

}  // namespace

ProfileError ProfileFile::OpenZPF() {
  RETURN_IF_ERROR(CheckLock());
  if (profile_.section_count <= 0 && !profile_.ReadWriteHeader(false)) return kProfileRefused;
  RETURN_IF_ERROR(OpenOrCreateFile());
  // The version comes first, so that nothing is added to a file that is then refused or converted.
  RETURN_IF_ERROR(EnsureCurrentVersion());
  return OpenOrCreateConfigStorage();
}

ProfileError ProfileFile::CreateZPF() {
  RETURN_IF_ERROR(CheckLock());
  ProfileError error = CreateFileFrom(nullptr);
  if (error == kProfileOk || error == kProfileNoConfiguration) error = Close();
  if (IsFailure(error)) return kProfileLog.ErrorSL(profile_.path.c_str(), NumberOf(error), error);
  return kProfileOk;
}

Result ProfileFile::OpenForHeader() {
  if (IsFailure(lock_.error())) return ResultFromProfileError(kProfileLog.Error(lock_.error()));
  const Result opened = OpenExisting();
  if (opened == kStoragePathNotFound) return kStorageNotFound;  // not even the folder: nothing is configured
  RETURN_IF_FAILED(opened);
  std::string name;
  if (profile_.main_system_id >= 1) {
    name = ConfigStorageName(profile_.main_system_id);
  } else {
    RETURN_IF_FAILED(OnlyConfigName(file_.root(), &name));
  }
  return file_.root().OpenStorage(name, &configuration_);
}

ProfileError ProfileFile::Close() {
  configuration_.Close();
  return ProfileErrorFromStorage(file_.Close());
}

ProfileError ProfileFile::CheckLock() const {
  return IsFailure(lock_.error()) ? kProfileLog.ErrorS(profile_.path.c_str(), lock_.error()) : kProfileOk;
}

Result ProfileFile::OpenExisting() { return file_.Open(profile_.path.view(), platform::StorageAccess::kReadWrite); }

ProfileError ProfileFile::OpenOrCreateFile() {
  const Result opened = OpenExisting();
  if (opened == kStorageNotFound) return CreateMissingFile();
  return Failed(opened) ? kProfileRefused : kProfileOk;
}

ProfileError ProfileFile::CreateMissingFile() {
  LegacyProfile legacy(profile_.path.view());
  const bool imports = legacy.CheckLegacyProfile(profile_.main_system_id);
  const ProfileError error = CreateFileFrom(imports ? &legacy : nullptr);
  if (IsFailure(error)) {
    // Half a file would keep the next access from creating a whole one, and from importing.
    IgnoreFailure(Close(), "the half-made file is removed next");
    IgnoreFailure(platform::RemoveFile(profile_.path.view()), "the failure to report is the one above");
    return error;
  }
  if (imports) legacy.RemoveIfImported();
  return kProfileOk;
}

ProfileError ProfileFile::CreateFileFrom(LegacyProfile* legacy) {
  RETURN_IF_ERROR(ProfileErrorFromStorage(file_.Create(profile_.path.view())));
  RETURN_IF_ERROR(ProfileErrorFromStorage(WriteStreamStart(file_.root(), kProfileVersionStream, kProfileFileVersion)));
  return CreateConfigStorage(legacy);
}

ProfileError ProfileFile::CreateConfigStorage(LegacyProfile* legacy) {
  if (profile_.main_system_id < 0) return kProfileNoConfiguration;
  const std::string name = ConfigStorageName(profile_.main_system_id);
  RETURN_IF_ERROR(ProfileErrorFromStorage(file_.root().CreateStorage(name, &configuration_)));
  RETURN_IF_ERROR(ProfileErrorFromStorage(WriteFirstStreams(configuration_, profile_, legacy)));
  return ProfileErrorFromStorage(file_.Commit());
}

ProfileError ProfileFile::EnsureCurrentVersion() {
  uint32_t version = 0;
  RETURN_IF_ERROR(ProfileErrorFromStorage(ReadVersion(file_.root(), &version)));
  profile_.file_version = version;
  if (version >= kProfileFileVersion) return kProfileOk;

  RETURN_IF_ERROR(Close());
  if (Failed(ConvertZPF(profile_.path.c_str(), version))) {
    return kProfileLog.ErrorS("ZPF File conversion failed.", kProfileStorageFailed);
  }
  profile_.file_version = kProfileFileVersion;
  return ProfileErrorFromStorage(OpenExisting());
}

// Creating replaces, so any doubt about whether the storage exists is a failure.
ProfileError ProfileFile::OpenOrCreateConfigStorage() {
  if (configuration_.is_open()) return kProfileOk;
  const Result opened = file_.root().OpenStorage(ConfigStorageName(profile_.main_system_id), &configuration_);
  return opened == kStorageNotFound ? CreateConfigStorage(nullptr) : ProfileErrorFromStorage(opened);
}

}  // namespace zrbond
