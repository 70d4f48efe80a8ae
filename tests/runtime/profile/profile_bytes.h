// The profile file's bytes, laid out by offset and so independent of the structs under test.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"

namespace zrbond::test {

// Where the tests stop the clock, and the day numbers that they expect.
inline constexpr platform::SystemTime kProfileTestTime = {.year = 2021, .month = 6, .day = 15, .hour = 12};
inline constexpr uint32_t kProfileTestToday = 44360;
inline constexpr uint32_t kDayOf1980 = 29219;
inline constexpr uint32_t kLastDayOf3099 = 438290;

inline void PutBytes(Bytes& bytes, size_t offset, ByteSpan source) {
  for (const uint8_t byte : source) bytes.at(offset++) = byte;
}

template <PlainData Number>
void PutNumber(Bytes& bytes, size_t offset, Number number) {
  PutBytes(bytes, offset, BytesOf(number));
}

inline void PutText(Bytes& bytes, size_t offset, std::string_view text) { PutBytes(bytes, offset, TextBytes(text)); }

template <PlainData Number>
Number NumberAt(const Bytes& bytes, size_t offset) {
  return ByteReader(ByteSpan(bytes).subspan(offset)).Read<Number>().value();
}

template <PlainData Record>
Bytes AsBytes(const Record& record) {
  const ByteSpan bytes = BytesOf(record);
  return {bytes.begin(), bytes.end()};
}

inline Bytes DefaultRecordBytes() {
  Bytes bytes(1070);
  PutNumber<int16_t>(bytes, 555, -1);
  PutNumber<int16_t>(bytes, 557, 2);
  PutNumber<int16_t>(bytes, 567, 4);
  PutNumber<int16_t>(bytes, 575, 1);
  PutNumber<int16_t>(bytes, 577, 1);
  PutNumber<uint32_t>(bytes, 583, kProfileTestToday);
  PutNumber<uint32_t>(bytes, 587, kLastDayOf3099);
  PutNumber<uint16_t>(bytes, 595, 6);
  for (size_t row = 0; row < 16; ++row) PutNumber<uint16_t>(bytes, 613 + 18 * row, 0xFFFF);
  PutNumber<int16_t>(bytes, 932, 1);
  PutNumber<uint32_t>(bytes, 934, 4096);
  PutNumber<uint16_t>(bytes, 938, 1);
  PutBytes(bytes, 990, Bytes(64, 0xFF));
  return bytes;
}

inline Bytes HeaderBytes(std::string_view name, int16_t main_system_id, int16_t section_count) {
  Bytes bytes(1018);
  PutText(bytes, 0, name);
  PutNumber(bytes, 31, main_system_id);
  PutNumber(bytes, 33, section_count);
  PutNumber<uint32_t>(bytes, 1014, 1);
  return bytes;
}

inline Bytes Joined(const std::vector<Bytes>& pieces) {
  ByteWriter writer;
  for (const Bytes& piece : pieces) writer.WriteBytes(piece);
  return writer.Take();
}

// The pieces behind a length that counts itself: a block of entries, or the whole of "MapData".
inline Bytes Counted(const std::vector<Bytes>& pieces) {
  const Bytes content = Joined(pieces);
  return Joined({AsBytes(static_cast<uint32_t>(content.size() + 4)), content});
}

// An entry of the multi-file map as the oldest files have it, without a value.
inline Bytes OldEntryBytes(uint32_t file_index, std::string_view key, std::string_view name, std::string_view extra,
                           uint32_t flags) {
  ByteWriter writer;
  writer.Write(file_index);
  for (const std::string_view text : {key, name, extra}) {
    writer.WriteText(text);
    writer.Write('\0');
  }
  writer.Write(flags);
  return writer.Take();
}

inline Bytes EntryBytes(uint32_t file_index, std::string_view key, std::string_view name, std::string_view extra = "",
                        uint32_t flags = 0, uint64_t value = 0) {
  return Joined({OldEntryBytes(file_index, key, name, extra, flags), AsBytes(value)});
}

}  // namespace zrbond::test
