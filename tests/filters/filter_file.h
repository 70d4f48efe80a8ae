// Writing and reading the raw records of a filters file in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tables/record_file.h"

namespace zrbond::test {

// A new filters file holding `records` under the keys 0, 1, ...
inline void WriteFiltersFile(const std::string& path, const std::vector<std::string>& records) {
  ASSERT_EQ(RecordFileCreate(path, kMaxRecordKeys), kTableOk);
  RecordFile file;
  ASSERT_EQ(RecordFileOpen(file, path, kRecordFileReadWrite), kTableOk);
  for (size_t key = 0; key < records.size(); ++key) {
    const std::string stored = records[key] + '\0';
    int32_t offset = 0;
    ASSERT_EQ(RecordFileAppend(file, TextBytes(stored), &offset), kTableOk);
    ASSERT_EQ(RecordFileLinkKey(file, static_cast<int32_t>(key), offset), kTableOk);
  }
  ASSERT_EQ(RecordFileClose(file), kTableOk);
}

// The stored bytes of a key, with the closing NUL; empty when there is none.
inline std::string StoredRecord(const std::string& path, int32_t key) {
  RecordFile file;
  if (RecordFileOpen(file, path, kRecordFileRead) != kTableOk) return {};
  int32_t offset = 0;
  std::string record;
  if (RecordFileGetKeyOffset(file, key, &offset) == kTableOk && IsRecordOffset(offset)) {
    const Bytes bytes = RecordFileReadAll(file, offset);
    record.assign(bytes.begin(), bytes.end());
  }
  return record;
}

inline int32_t StoredOffset(const std::string& path, int32_t key) {
  RecordFile file;
  if (RecordFileOpen(file, path, kRecordFileRead) != kTableOk) return 0;
  int32_t offset = 0;
  static_cast<void>(RecordFileGetKeyOffset(file, key, &offset));  // 0 tells
  return offset;
}

// The head of a record as the file format lays it out, from its parts.
inline std::string RecordHead(uint16_t version, std::string_view name, std::string_view ids_and_digits) {
  std::string head = "\x99\xAA\x0B\xF0";
  head += static_cast<char>(version & 0xFF);
  head += static_cast<char>(version >> 8);
  head += std::string(name) + std::string(64 - name.size(), ' ');
  head += ids_and_digits;  // system "%02x", section "%02x", field list "%04x", flag, logic
  return head;
}

}  // namespace zrbond::test
