// Spelling out and tampering with the bytes of a file, without the help of the structs under test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/bytes.h"
#include "support/temp_folder.h"

namespace zrbond::test {

template <typename T>
void WriteAll(ByteWriter& writer, std::initializer_list<T> values) {
  for (const T value : values) writer.Write(value);
}

template <typename T>
void Poke(Bytes& bytes, size_t offset, T value) {
  std::ranges::copy(BytesOf(value), WritableByteSpan(bytes).subspan(offset, sizeof(T)).begin());
}

template <typename T>
T Peek(const Bytes& bytes, size_t offset) {
  return ByteReader(ByteSpan(bytes).subspan(offset)).Read<T>().value();
}

template <typename T>
void PokeFile(const std::string& path, size_t offset, T value) {
  Bytes bytes = ReadFileBytes(path);
  Poke(bytes, offset, value);
  WriteFileBytes(path, bytes);
}

// Where the TableHeader lies in a file made by ZRTBCreate: behind the file's header and its own record header.
constexpr size_t kTableHeaderAt = 28 + 8;

}  // namespace zrbond::test
