#include "runtime/memory/counted_string.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <utility>

#include "platform/memory.h"
#include "platform/text.h"
#include "runtime/errors/error_numbers.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("zrutvstr");
constexpr int32_t kMaxItems = INT32_MAX / sizeof(CountedString);

// A string with room for `room` characters that holds the two texts, or the empty string when memory runs out. Every
// change builds its outcome this way before it lets go of the old text, which may be one of the two.
CountedString Build(uint64_t room, std::string_view first, std::string_view second = {}) {
  // A string that a peer filled in may claim less room than its text takes.
  room = std::max<uint64_t>(room, uint64_t{first.size()} + second.size());
  CountedString built;
  if (room >= UINT32_MAX) return built;
  built.text = static_cast<char*>(platform::AllocateLocal(static_cast<size_t>(room) + 1));
  if (!built.text) return built;
  built.length = static_cast<uint32_t>(room);
  std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), built.text));
  return built;
}

}  // namespace

CountedString::CountedString(CountedString&& other) noexcept { *this = std::move(other); }

CountedString& CountedString::operator=(const CountedString& other) {
  if (this != &other) *this = InitCopy(other);
  return *this;
}

CountedString& CountedString::operator=(CountedString&& other) noexcept {
  if (this == &other) return *this;
  Free();
  length = other.length;
  text = other.text;
  other.length = 0;
  other.text = nullptr;
  return *this;
}

CountedString CountedString::InitCopy(const CountedString& other) {
  return other.text ? Build(other.length, other.view()) : CountedString();
}

void CountedString::Assign(const char* source) {
  if (source) {
    Assign(std::string_view(source));
  } else {
    Free();
  }
}

void CountedString::Assign(std::string_view source) { *this = Build(source.size(), source); }

Result CountedString::AssignUtf16(const char16_t* source) {
  return Guarded([&] {
    const std::string converted = source ? platform::Utf16ToUtf8(source) : "";
    CountedString built = Build(source ? converted.size() + 1 : 0, converted);
    if (!built.text) return SE_E_OUT_OF_MEMORY;
    *this = std::move(built);
    return kOk;
  });
}

CountedString& CountedString::Concat(const CountedString& first, const CountedString& second) {
  const uint64_t room = uint64_t{first.length} + second.length;
  return *this = room == 0 ? CountedString() : Build(room, first.view(), second.view());
}

CountedString& CountedString::AppendAfter(size_t text_length, std::string_view tail) {
  const std::string_view head = text ? std::string_view(text, text_length) : std::string_view();
  const uint64_t size = uint64_t{head.size()} + tail.size();
  if (text && size < platform::LocalBlockSize(text)) {
    std::copy(tail.begin(), tail.end(), text + head.size());
    text[size] = '\0';
  } else {
    *this = Build(std::min<uint64_t>(size + size / 2, UINT32_MAX - 1), head, tail);
    if (!text) return *this;
  }
  length = static_cast<uint32_t>(size);
  return *this;
}

CountedString& CountedString::AppendOwned(char* owned) {
  const platform::LocalPtr<char> owner(owned);
  return Concat(*this, CountedString(owned));
}

void CountedString::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Assign(FormatBounded(format, arguments));
  va_end(arguments);
}

bool CountedString::LoadResourceString(uint32_t id, const platform::ResourceModule& module) {
  constexpr size_t kMaxResourceLength = 4095;
  const std::optional<std::string> found = module.FindString(id);
  if (found) Assign(platform::CodePage::Ansi().FromUtf8(*found).substr(0, kMaxResourceLength));
  return found.has_value();
}

char* CountedString::GetBuffer(uint32_t size) {
  if (size < length) return text;
  CountedString grown = Build(size, view());
  if (!grown.text) return nullptr;
  *this = std::move(grown);
  return text;
}

void CountedString::Free() {
  platform::FreeLocal(text);
  text = nullptr;
  length = 0;
}

CountedString ZRUTConcatText(const char* first, const CountedString& second) {
  CountedString joined(first);
  joined.Concat(joined, second);
  return joined;
}

bool CountedStringArray::Resize(int32_t new_count) {
  CountedString* const new_items = new_count == 0 ? nullptr : AllocItems(new_count);
  if (new_count != 0 && !new_items) return false;
  std::move(items, items + std::min(+count, new_count), new_items);
  FreeItems(items, count);
  items = new_items;
  count = new_count;
  return true;
}

int32_t CountedStringArray::Add(const char* source) {
  CountedString item(source);
  if ((source && !item.text) || count == INT32_MAX || !Reserve(count + 1)) return -1;
  std::construct_at(items + count, std::move(item));
  return count++;
}

int32_t CountedStringArray::Capacity() const {
  return static_cast<int32_t>(std::min<size_t>(platform::LocalBlockSize(items) / sizeof(CountedString), INT32_MAX));
}

bool CountedStringArray::Reserve(int32_t needed) {
  if (needed <= Capacity()) return true;
  const auto room =
      static_cast<int32_t>(std::max<int64_t>(needed, std::min<int64_t>(int64_t{count} + count / 2, kMaxItems)));
  CountedString* const new_items = AllocItems(room);
  if (!new_items) return false;
  std::move(items, items + count, new_items);
  FreeItems(items, count);
  items = new_items;
  return true;
}

CountedString* CountedStringArray::AllocItems(int32_t item_count) {
  const bool possible = item_count > 0 && item_count <= kMaxItems;
  void* const memory = possible ? platform::AllocateLocal(item_count * sizeof(CountedString)) : nullptr;
  if (!memory) {
    kLog.Error(NumberOf(RuntimeError::kOutOfMemory), NumberOf(RuntimeError::kOutOfMemory));
    return nullptr;
  }
  auto* const new_items = static_cast<CountedString*>(memory);
  std::uninitialized_default_construct_n(new_items, item_count);
  return new_items;
}

void CountedStringArray::FreeItems(CountedString* old_items, int32_t item_count) {
  std::destroy_n(old_items, item_count);
  platform::FreeLocal(old_items);
}

}  // namespace zrbond
