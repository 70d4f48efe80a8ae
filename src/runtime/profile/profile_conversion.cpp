#include "runtime/profile/profile_conversion.h"

#include <source_location>
#include <span>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "runtime/profile/profile_log.h"
#include "runtime/profile/profile_streams.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

using platform::Storage;
using platform::Stream;

constexpr std::string_view kBackupPrefix = "ZR";

// The number that each bit stood for, lowest bit first.
constexpr int16_t kSectionOfBit[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int16_t kSubSectionOfBit[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 16, 17};

int16_t NumberOfBit(int16_t value, std::span<const int16_t> numbers) {
  for (size_t bit = 0; bit < numbers.size(); ++bit) {
    if (value == 1 << bit) return numbers[bit];
  }
  return -1;
}

[[nodiscard]] Result Logged(Result result, const char* message,
                            std::source_location place = std::source_location::current()) {
  if (Failed(result)) kProfileLog.ErrorS(message, NumberOf(kProfileStorageFailed), place);
  return result;
}

[[nodiscard]] Result ReadHeader(const Storage& configuration, ProfileHeaderRecord* header) {
  Stream stream;
  RETURN_IF_FAILED(Logged(configuration.OpenStream(kProfileHeaderStream, &stream), "Failed to open header stream."));
  return Logged(stream.Read(header, sizeof(*header)), "Failed to read header stream.");
}

[[nodiscard]] Result ConvertRecord(const Storage& configuration, int32_t number) {
  ProfileRecord record = CZRXProfile::MakeDefaultRecord();
  const Result read = ReadStreamOver(configuration, RecordStreamName(number), &record);
  if (Failed(read)) return read == platform::kStorageNotFound ? kOk : read;
  record.section_type = ConvertSectionFlag(record.section_type);
  record.section_sub_type = ConvertSubSectionFlag(record.section_sub_type);
  return WriteStreamStart(configuration, RecordStreamName(number), record);
}

// The map passes through a profile of its own: that of the caller may hold a map that is about to be saved.
[[nodiscard]] Result ConvertFileMap(const Storage& configuration, int32_t number, uint32_t old_version) {
  CZRXProfile scratch;
  scratch.file_version = old_version;
  RETURN_IF_FAILED(Logged(ReadFileMap(configuration, number, scratch), "Failed while reading file map data."));
  bool changed = false;
  return Logged(WriteFileMap(configuration, number, scratch, &changed), "Failed while writing file map data.");
}

bool HoldsPair(const Storage& configuration, int32_t number) {
  Stream record;
  return Succeeded(configuration.OpenStream(RecordStreamName(number), &record)) || HasFileMap(configuration, number);
}

// The default profile, number 100, stays as it is.
[[nodiscard]] Result ConvertConfiguration(const Storage& root, const std::string& name, uint32_t old_version) {
  Storage configuration;
  RETURN_IF_FAILED(Logged(root.OpenStorage(name, &configuration), "Failed to open sub-storage."));
  ProfileHeaderRecord header{};
  RETURN_IF_FAILED(ReadHeader(configuration, &header));
  for (int32_t section = 0; section < header.section_count; ++section) {
    // A count beyond the pairs that the file holds, as a damaged header gives, would add an empty map for each.
    if (!HoldsPair(configuration, ProfileNumber(section))) continue;
    RETURN_IF_FAILED(ConvertRecord(configuration, ProfileNumber(section)));
    RETURN_IF_FAILED(ConvertFileMap(configuration, ProfileNumber(section), old_version));
  }
  return kOk;
}

[[nodiscard]] Result WriteCurrentVersion(const Storage& root) {
  Stream stream;
  RETURN_IF_FAILED(Logged(root.OpenStream(kProfileVersionStream, &stream), "No version stream found."));
  return stream.Write(&kProfileFileVersion, sizeof(kProfileFileVersion));
}

[[nodiscard]] Result ConvertInPlace(const std::string& path, uint32_t old_version) {
  platform::CompoundFile file;
  RETURN_IF_FAILED(file.Open(path, platform::StorageAccess::kReadWrite));
  std::vector<platform::StorageElement> elements;
  RETURN_IF_FAILED(file.root().List(&elements));
  for (const platform::StorageElement& element : elements) {
    if (element.is_storage) RETURN_IF_FAILED(ConvertConfiguration(file.root(), element.name, old_version));
  }
  RETURN_IF_FAILED(WriteCurrentVersion(file.root()));
  return file.Close();
}

bool BackUp(const std::string& path, platform::TemporaryFile* backup) {
  const std::string extension = platform::SplitPath(path).extension;
  return backup->CreateIn(platform::FolderOf(path), kBackupPrefix, extension) == platform::Error::kOk &&
         platform::CopyFileTo(path, backup->path(), platform::IfExists::kReplace) == platform::Error::kOk;
}

}  // namespace

int16_t ConvertSectionFlag(int16_t old_value) { return NumberOfBit(old_value, kSectionOfBit); }

int16_t ConvertSubSectionFlag(int16_t old_value) { return NumberOfBit(old_value, kSubSectionOfBit); }

Result ConvertZPF(const std::string& path, uint32_t old_version) {
  ZRUTTrace0(
      StringPrintf("Converting ZPF file from version %0x to version %0x", old_version, kProfileFileVersion).c_str());
  platform::TemporaryFile backup;
  if (!BackUp(path, &backup)) return Logged(E_FAIL, "Failed while backing up ZPF file.");
  const Result result = Guarded([&] { return ConvertInPlace(path, old_version); });
  if (Failed(result)) {
    IgnoreFailure(platform::RenameFile(backup.Release(), path, platform::IfExists::kReplace),
                  "a backup that cannot be moved back stays on disk, as the only good copy");
  }
  return result;
}

}  // namespace zrbond
