// The text and text-list types of the blocks that other modules read. Everywhere else, use std::string.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/abi.h"
#include "platform/resources.h"
#include "zrbond/base.h"

namespace zrbond {

ZRBOND_BEGIN_SHARED

// An owned 8-bit text, in local memory that any module can free. When that memory runs out, the string becomes empty.
struct CountedString {
  CountedString() = default;
  explicit CountedString(const char* source) { Assign(source); }
  explicit CountedString(std::string_view source) { Assign(source); }
  CountedString(const CountedString& other) : CountedString(InitCopy(other)) {}
  CountedString(CountedString&& other) noexcept;
  CountedString& operator=(const CountedString& other);
  CountedString& operator=(CountedString&& other) noexcept;
  ~CountedString() { Free(); }

  static CountedString InitFromText(const char* source) { return CountedString(source); }
  // The copy has as much room as `other`.
  static CountedString InitCopy(const CountedString& other);

  // Never null.
  const char* c_str() const { return text ? text : ""; }
  std::string_view view() const { return c_str(); }
  // Goes by the text: `length` can be above 0 for an empty one.
  bool empty() const { return *c_str() == '\0'; }

  // `source` may be null, and may be a part of this string's own text.
  void Assign(const char* source);
  void Assign(std::string_view source);

  // Stores `source` as UTF-8; here `length` counts the NUL too. Null stores the empty string. kOk or
  // SE_E_OUT_OF_MEMORY.
  [[nodiscard]] Result AssignUtf16(const char16_t* source);

  // Becomes `first` followed by `second`; either may be this string.
  CountedString& Concat(const CountedString& first, const CountedString& second);

  // Appends `tail`, which may be a part of this string's own text. Leaves `length` at the length of the text, and
  // keeps spare memory past it. Measures the text, since a string filled in elsewhere may hold less than its room.
  CountedString& Append(std::string_view tail) { return AppendAfter(view().size(), tail); }
  // As Append, for a caller that knows the text to be `text_length` bytes long, as its own Assign or Append left it:
  // a run of these takes linear time.
  CountedString& AppendAfter(size_t text_length, std::string_view tail);

  // Appends `owned`, which may be null, and frees it: it must come from platform::AllocateLocal.
  CountedString& AppendOwned(char* owned);

  // Keeps at most kMaxFormattedLength characters.
  [[gnu::format(printf, 2, 3)]] void Format(const char* format, ...);

  // Becomes the string resource, in the ANSI code page. False, with nothing changed, when there is none.
  bool LoadResourceString(uint32_t id, const platform::ResourceModule& module);

  // Makes room for `size` characters and a NUL, keeping the text. Null, with nothing changed, when memory runs out.
  char* GetBuffer(uint32_t size);

  void Free();

  uint32_t length = 0;   // the room for characters, never less than the text has
  char* text = nullptr;  // null is the empty text
};

// An owned list of counted strings. Indexes are not checked.
struct CountedStringArray {
  CountedStringArray() = default;
  CountedStringArray(const CountedStringArray&) = delete;
  CountedStringArray& operator=(const CountedStringArray&) = delete;
  ~CountedStringArray() { Clear(); }

  // Keeps the first texts; new items are empty. False, with nothing changed, when memory runs out.
  bool Resize(int32_t new_count);
  void Clear() { Resize(0); }

  // The index of the new item, or -1 when memory runs out. The array grows by half again when it is full, so that a run
  // of additions takes linear time.
  int32_t Add(const char* source);
  void SetAt(int32_t index, const char* source) { items[index].Assign(source); }
  CountedString GetAt(int32_t index) const { return items[index]; }

  const CountedString* begin() const { return items; }
  const CountedString* end() const { return items + count; }

  CountedString* items = nullptr;
  int32_t count = 0;

 private:
  // How many items the memory of `items` holds; those from `count` on are raw memory.
  int32_t Capacity() const;
  // Makes room for `needed` items, keeping the texts. False, with nothing changed, when memory runs out.
  bool Reserve(int32_t needed);
  static CountedString* AllocItems(int32_t item_count);
  static void FreeItems(CountedString* old_items, int32_t item_count);
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(CountedString, 8);
ZRBOND_ASSERT_SHARED_SIZE(CountedStringArray, 8);

inline bool CountedStringEquals(const CountedString& a, const CountedString& b) { return a.view() == b.view(); }

// `first`, which may be null, followed by `second`.
CountedString ZRUTConcatText(const char* first, const CountedString& second);

}  // namespace zrbond
