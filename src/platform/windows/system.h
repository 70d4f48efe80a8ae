// The Windows headers, and the conversions between their types and this layer's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/text.h"
#include "zrbond/base.h"

namespace zrbond::platform::windows {

inline Error LastError() { return static_cast<Error>(GetLastError()); }

// For the calls that answer with the error number itself, as the registry's do.
inline Error ErrorOf(LONG status) { return static_cast<Error>(status); }

// For the calls that answer with a BOOL.
inline Error ErrorUnless(BOOL succeeded) { return succeeded ? Error::kOk : LastError(); }

inline std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::wstring Wide(std::string_view utf8) { return Wide(Utf8ToUtf16(utf8)); }
inline std::string Narrow(std::wstring_view text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

// Not every call takes `/` for a separator.
inline std::wstring WidePath(std::string_view path) {
  std::wstring wide = Wide(path);
  std::ranges::replace(wide, L'/', L'\\');
  return wide;
}

// Calls `fill(buffer, capacity)` with ever more room until the length that it answers leaves some to spare. That suits
// both the calls that answer with the room they need and those that cut their text.
template <typename Fill>
std::string FetchText(Fill fill) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const size_t length = fill(text.data(), static_cast<DWORD>(text.size()));
    if (length + 1 < text.size()) return Narrow({text.data(), length});
    text.resize(std::max(length + 2, 2 * text.size()));
  }
}

// A file's handle is kept as a 32-bit number because it lies in records that other modules, with their own copies of
// this layer, use as well. The cut loses nothing: kernel handles have 32 significant bits on 64-bit Windows too, so
// that 32-bit and 64-bit processes can share them. It sign-extends, so INVALID_HANDLE_VALUE becomes kNoFile.
inline FileHandle FileHandleOf(HANDLE handle) { return HandleToLong(handle); }
inline HANDLE SystemHandleOf(FileHandle handle) { return LongToHandle(handle); }

inline int64_t Join(DWORD high, DWORD low) { return static_cast<int64_t>(uint64_t{high} << 32 | low); }
inline FileTime FileTimeOf(FILETIME time) { return Join(time.dwHighDateTime, time.dwLowDateTime); }

// Windows refuses to change a read-only file by itself, but Wine does not when it runs as root.
inline bool IsReadOnly(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace zrbond::platform::windows
