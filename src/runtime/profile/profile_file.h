// Opening and creating the profile file.
#pragma once

#include <cstdint>

#include "platform/compound_file.h"
#include "runtime/profile/profile.h"
#include "runtime/profile/profile_folder_lock.h"

namespace zrbond {

class LegacyProfile;

// One access to the file that a profile names. It holds the folder lock for its whole life, so that what is read and
// written through it is one step for every other process.
class ProfileFile {
 public:
  explicit ProfileFile(CZRXProfile& profile) : profile_(profile), lock_(profile.path.view()) {}

  // Opens the configuration's storage. A missing file or storage is created, and a file of an older version converted;
  // a file that does not open is left alone. Sets the profile's file version, and its header unless that is known.
  [[nodiscard]] ProfileError OpenZPF();

  // Replaces the file by one with default profiles, and closes it. Without a main system it holds the version only.
  [[nodiscard]] ProfileError CreateZPF();

  // Opens the configuration's storage in an existing file of any version, and changes nothing. A profile that does not
  // know its main system gets the file's only configuration. kStorageNotFound when there is no file or no such
  // configuration; a failure to open or read is passed on as it is, so that it never reads as "not configured".
  [[nodiscard]] Result OpenForHeader();

  // Whoever has written must check this: a full disk may show no earlier.
  [[nodiscard]] ProfileError Close();

  const platform::Storage& configuration() const { return configuration_; }

 private:
  [[nodiscard]] ProfileError CheckLock() const;
  [[nodiscard]] Result OpenExisting();
  [[nodiscard]] ProfileError OpenOrCreateFile();
  [[nodiscard]] ProfileError CreateMissingFile();
  [[nodiscard]] ProfileError CreateFileFrom(LegacyProfile* legacy);
  [[nodiscard]] ProfileError CreateConfigStorage(LegacyProfile* legacy);
  [[nodiscard]] ProfileError EnsureCurrentVersion();
  [[nodiscard]] ProfileError OpenOrCreateConfigStorage();

  CZRXProfile& profile_;
  ProfileFolderLock lock_;  // before the file, which must close while the lock is held
  platform::CompoundFile file_;
  platform::Storage configuration_;
};

}  // namespace zrbond
