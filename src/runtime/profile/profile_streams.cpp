/*
 * Names the streams of a configuration and reads and writes the file map of each profile number.
 * Reading resets the profile's map, takes the header's two values and then parses the data behind
 * the leading total. Writing serializes the map, compares it with the stored data to report a
 * change, and puts a complete new storage in place of the old one. A map that does not exist
 * counts as empty in both directions, while other storage failures are returned. Nothing here
 * takes a lock, so callers work within an opened ProfileFile.
 */
#include "runtime/profile/profile_streams.h"

#include "platform/return_if.h"
#include "runtime/profile/file_map_lists.h"

namespace zrbond {
namespace {

using platform::kStorageNotFound;
using platform::Storage;

// The maps storage holds one storage for each profile number, with the two streams inside it. The
// unfinished map lies beside them under a name that no number can produce.
constexpr std::string_view kMapsStorage = "MultiFile_Map";
constexpr std::string_view kMapHeaderStream = "MapHeader";
constexpr std::string_view kMapDataStream = "MapData";
constexpr std::string_view kUnfinishedMapStorage = "New";

// The initializers stand in for whatever a short header stream does not supply.
struct FileMapHeader {
  uint32_t next_file_index = kFirstFileIndex;
  uint32_t map_mode = kFileMapTwoLists;
};
static_assert(sizeof(FileMapHeader) == 8);

[[nodiscard]] Result OpenMap(const Storage& configuration, int32_t number, Storage* map) {
  Storage maps;
  RETURN_IF_FAILED(configuration.OpenStorage(kMapsStorage, &maps));
  return maps.OpenStorage(std::to_string(number), map);
}

[[nodiscard]] Result ReadMapData(const Storage& map, Bytes* bytes) {
  platform::Stream stream;
  RETURN_IF_FAILED(map.OpenStream(kMapDataStream, &stream));
  return stream.ReadAll(bytes);
}

// What follows the total, as far as both the total and the stream reach.
ByteSpan AfterTotal(ByteSpan map_data) {
  ByteReader reader(map_data);
  // The total counts its own four bytes. A total of 20 gives the 16 bytes after it, or 8 if the
  // stream holds only 12 in all; a total of 4 or less, or a stream too short to hold one, gives
  // nothing. The comparison keeps the unsigned subtraction from wrapping.
  const uint32_t total = reader.Read<uint32_t>().value_or(0);
  return reader.TakeUpTo(total > sizeof(total) ? total - sizeof(total) : 0);
}

// Leaves `*bytes` empty when there is none.
[[nodiscard]] Result ReadPreviousMapData(const Storage& configuration, int32_t number, Bytes* bytes) {
  Storage map;
  Result result = OpenMap(configuration, number, &map);
  if (Succeeded(result)) result = ReadMapData(map, bytes);
  return result == kStorageNotFound ? kOk : result;
}

[[nodiscard]] Result WriteUnfinishedMap(const Storage& maps, const FileMapHeader& header, const Bytes& map_data) {
  Storage map;
  // This local storage is released on return, so it no longer holds the new map open when
  // ReplaceMap renames or destroys it.
  RETURN_IF_FAILED(maps.CreateStorage(kUnfinishedMapStorage, &map));
  RETURN_IF_FAILED(WriteStreamStart(map, kMapHeaderStream, header));
  return map.WriteStream(kMapDataStream, map_data.data(), map_data.size());
}

// Windows changes the file in place, so the old map gives way only to a whole new one: a full disk must not cost the
// stored folder pairs.
[[nodiscard]] Result ReplaceMap(const Storage& maps, const std::string& name, const FileMapHeader& header,
                                const Bytes& map_data) {
  if (const Result written = WriteUnfinishedMap(maps, header, map_data); Failed(written)) {
    IgnoreFailure(maps.Destroy(kUnfinishedMapStorage), "the next save replaces what is left");
    return written;
  }
  // On a first save there is no old map to destroy, which is no failure. The old one has to go
  // before the rename, as the new map takes its name.
  const Result destroyed = maps.Destroy(name);
  if (destroyed != kStorageNotFound) RETURN_IF_FAILED(destroyed);
  return maps.Rename(kUnfinishedMapStorage, name);
}

}  // namespace

// For the id 12 the name is the prefix followed by "_12".
std::string ConfigStorageName(int32_t main_system_id) {
  return std::string(kProfileConfigPrefix) + "_" + std::to_string(main_system_id);
}

std::string RecordStreamName(int32_t number) { return std::to_string(number); }

std::string SettingsStreamName(int32_t number) { return "sss" + std::to_string(number); }

// False means that the map could not be opened, for whatever reason, and not only that it is
// missing.
bool HasFileMap(const Storage& configuration, int32_t number) {
  Storage map;
  return Succeeded(OpenMap(configuration, number, &map));
}

Result ReadFileMap(const Storage& configuration, int32_t number, CZRXProfile& profile) {
  // Comes first, so that a profile without a stored map does not keep the lists of the one loaded
  // before.
  profile.ResetFileMap(true);
  Storage map;
  FileMapHeader header;
  Result found = OpenMap(configuration, number, &map);
  if (Succeeded(found)) found = ReadStreamOver(map, kMapHeaderStream, &header);
  if (Failed(found)) return found == kStorageNotFound ? kOk : found;
  profile.next_file_index = header.next_file_index;
  SetFileMapMode(profile, header.map_mode);

  Bytes map_data;
  RETURN_IF_FAILED(ReadMapData(map, &map_data));
  profile.ParseFileMap(AfterTotal(map_data));
  return kOk;
}

Result WriteFileMap(const Storage& configuration, int32_t number, const CZRXProfile& profile, bool* changed) {
  const Bytes map_data = profile.SerializeFileMap();
  Bytes previous;
  // The old data must be read before ReplaceMap destroys it. Without any, a change is reported
  // only if the profile has a second_list, since a mere comparison would report each first save.
  // The header's two values are not compared. The flag is set before writing, so it counts only if
  // the write succeeds.
  RETURN_IF_FAILED(ReadPreviousMapData(configuration, number, &previous));
  *changed = previous.empty() ? profile.second_list != nullptr : previous != map_data;

  Storage maps;
  RETURN_IF_FAILED(configuration.OpenOrCreateStorage(kMapsStorage, &maps));
  return ReplaceMap(maps, std::to_string(number), {profile.next_file_index, profile.map_mode}, map_data);
}

}  // namespace zrbond
