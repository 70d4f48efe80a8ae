// The elements of the profile file, an OLE compound file:
//
//   Version                     u32 format version
//   Config_<main system id>/
//     Header                    ProfileHeaderRecord
//     100, 110, 111, ...        ProfileRecord: the default, then one for each section pair
//     sss<n>                    ProfileSummarySettings of profile n, once it has been saved
//     MultiFile_Map/<n>/        its multi-file map, once it has been saved
//       MapHeader               u32 next file index, u32 map mode
//       MapData                 see file_map_bytes.cpp
//     MultiFile_Map/New/        a map that is being written; never read
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/compound_file.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"
#include "runtime/profile/profile.h"

namespace zrbond {

inline constexpr std::string_view kProfileVersionStream = "Version";
inline constexpr std::string_view kProfileHeaderStream = "Header";
inline constexpr std::string_view kProfileConfigPrefix = "Config";

std::string ConfigStorageName(int32_t main_system_id);
std::string RecordStreamName(int32_t number);
std::string SettingsStreamName(int32_t number);

// Replaces as many of the first bytes of `*record` as the stream holds: older files have shorter records.
template <PlainData Record>
[[nodiscard]] Result ReadStreamOver(const platform::Storage& storage, std::string_view name, Record* record) {
  platform::Stream stream;
  RETURN_IF_FAILED(storage.OpenStream(name, &stream));
  return stream.Read(record, sizeof(Record));
}

// Creates the stream when it is missing. Bytes that a longer stream holds behind the record stay.
template <PlainData Record>
[[nodiscard]] Result WriteStreamStart(const platform::Storage& storage, std::string_view name, const Record& record) {
  platform::Stream stream;
  RETURN_IF_FAILED(storage.OpenOrCreateStream(name, &stream));
  return stream.Write(&record, sizeof(Record));
}

// Whether profile `number` has a stored map, whole or not.
bool HasFileMap(const platform::Storage& configuration, int32_t number);

// Replaces the profile's map by that of profile `number` in the configuration's storage, or by an empty one when none
// is stored. kStorageNotFound only for a stored map that lacks its "MapData".
[[nodiscard]] Result ReadFileMap(const platform::Storage& configuration, int32_t number, CZRXProfile& profile);

// Stores the profile's map as that of profile `number`. A first map without other entries does not count as a change.
[[nodiscard]] Result WriteFileMap(const platform::Storage& configuration, int32_t number, const CZRXProfile& profile,
                                  bool* changed);

}  // namespace zrbond
