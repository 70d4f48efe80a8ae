// Reading untrusted bytes, and laying out bytes to be stored. Every build is little-endian, as the files are.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zrbond {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using WritableByteSpan = std::span<uint8_t>;

// A number or record whose bytes are all there is to it.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainData T>
ByteSpan BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}

template <PlainData T>
WritableByteSpan WritableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

inline ByteSpan TextBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// The part of `text` before its first NUL.
inline std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The text in a fixed-size field of a record. Without a NUL it ends with its field.
template <size_t N>
std::string_view FixedText(const char (&field)[N]) {
  return UpToNul({field, N});
}

template <size_t N>
std::u16string_view FixedText(const char16_t (&field)[N]) {
  return {field, std::find(field, field + N, u'\0')};
}

// The longest start of `text` that has at most `limit` bytes and does not end inside a UTF-8 character.
std::string_view CutUtf8(std::string_view text, size_t limit);

// Stores `text` in a fixed-size field, cut so that its NUL fits. The rest of the field becomes zero.
template <size_t N>
void SetFixedText(char (&field)[N], std::string_view text) {
  const std::string_view kept = CutUtf8(text, N - 1);
  if (!kept.empty()) std::memmove(field, kept.data(), kept.size());
  std::fill(field + kept.size(), field + N, '\0');
}

template <size_t N>
void SetFixedText(char16_t (&field)[N], std::u16string_view text) {
  std::u16string_view kept = text.substr(0, N - 1);
  const bool ends_inside_character = kept.size() < text.size() && kept.back() >= 0xD800 && kept.back() <= 0xDBFF;
  if (ends_inside_character) kept.remove_suffix(1);
  std::fill(std::copy(kept.begin(), kept.end(), field), field + N, u'\0');
}

// A cursor over borrowed bytes that never reads past their end. A read that does not fit gives nothing and leaves the
// cursor where it was.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return remaining() == 0; }
  ByteSpan Rest() const { return bytes_.subspan(position_); }

  // Whether `count` items of `item_size` bytes remain. Ask before allocating for a stored count.
  bool Holds(int64_t count, size_t item_size) const {
    return count >= 0 && static_cast<uint64_t>(count) <= remaining() / item_size;
  }

  bool Seek(uint64_t position) {
    if (position > bytes_.size()) return false;
    position_ = static_cast<size_t>(position);
    return true;
  }

  bool Skip(uint64_t size) { return Take(size).has_value(); }

  std::optional<ByteSpan> Take(uint64_t size) {
    if (size > remaining()) return std::nullopt;
    return TakeUpTo(static_cast<size_t>(size));
  }

  // The next `size` bytes, or as many as remain.
  ByteSpan TakeUpTo(size_t size) {
    const ByteSpan taken = bytes_.subspan(position_, std::min(size, remaining()));
    position_ += taken.size();
    return taken;
  }

  template <PlainData T>
  std::optional<T> Read() {
    if (sizeof(T) > remaining()) return std::nullopt;
    return ReadOver(T{});
  }

  // For records that may end early: `value`, with as many of its first bytes replaced as remain.
  template <PlainData T>
  T ReadOver(T value) {
    const ByteSpan taken = TakeUpTo(sizeof(T));
    if (!taken.empty()) std::memcpy(static_cast<void*>(&value), taken.data(), taken.size());
    return value;
  }

  template <PlainData T>
  std::optional<std::vector<T>> ReadArray(int64_t count) {
    if (!Holds(count, sizeof(T))) return std::nullopt;
    std::vector<T> items(static_cast<size_t>(count));
    const ByteSpan taken = TakeUpTo(items.size() * sizeof(T));
    if (!taken.empty()) std::memcpy(static_cast<void*>(items.data()), taken.data(), taken.size());
    return items;
  }

 private:
  ByteSpan bytes_;
  size_t position_ = 0;
};

// Collects numbers, records and texts into one block.
class ByteWriter {
 public:
  template <PlainData T>
  void Write(T value) {
    WriteBytes(BytesOf(value));
  }

  template <PlainData T>
  void WriteArray(const std::vector<T>& items) {
    WriteBytes({reinterpret_cast<const uint8_t*>(items.data()), items.size() * sizeof(T)});
  }

  void WriteBytes(ByteSpan bytes) {
    const size_t start = bytes_.size();
    WriteZeros(bytes.size());
    if (!bytes.empty()) std::memcpy(&bytes_[start], bytes.data(), bytes.size());
  }

  void WriteText(std::string_view text) { WriteBytes(TextBytes(text)); }  // adds no NUL
  void WriteZeros(size_t count) { bytes_.resize(bytes_.size() + count); }

  size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::exchange(bytes_, {}); }

 private:
  Bytes bytes_;
};

}  // namespace zrbond
