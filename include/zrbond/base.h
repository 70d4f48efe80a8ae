// What every other header of zrbondEx builds on: result codes, text, class identifiers and calling conventions.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ZRBOND_STDCALL __stdcall
#define ZRBOND_CDECL __cdecl
#define ZRBOND_EXPORT extern "C" __declspec(dllexport)
#else
#define ZRBOND_STDCALL
#define ZRBOND_CDECL
#define ZRBOND_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The operations of every interface use the compiler's own convention for member functions, which is thiscall on
// 32-bit Windows: a C++ compiler gives a virtual function that convention unless told otherwise, so a host or module
// built from these headers calls the library's objects, and implements its own, without anything more. The factories
// are __stdcall.

namespace zrbond {

// The outcome of an operation. Negative is a failure, 0 a success, and positive a success with information.
using Result = int32_t;

[[nodiscard]] constexpr Result MakeResult(uint32_t bits) { return static_cast<Result>(bits); }
constexpr bool Failed(Result result) { return result < 0; }
constexpr bool Succeeded(Result result) { return result >= 0; }

inline constexpr Result kOk = 0;

// Windows' general failures. After <windows.h> its macros of the same names and values serve instead.
#ifndef E_FAIL
inline constexpr Result E_NOTIMPL = MakeResult(0x80004001);
inline constexpr Result E_NOINTERFACE = MakeResult(0x80004002);
inline constexpr Result E_POINTER = MakeResult(0x80004003);
inline constexpr Result E_FAIL = MakeResult(0x80004005);
inline constexpr Result E_UNEXPECTED = MakeResult(0x8000FFFF);
inline constexpr Result E_ACCESSDENIED = MakeResult(0x80070005);
inline constexpr Result E_OUTOFMEMORY = MakeResult(0x8007000E);
inline constexpr Result E_INVALIDARG = MakeResult(0x80070057);
#endif

// One UTF-16 code unit. A Windows host that prefers wchar_t defines ZRBOND_USE_WCHAR_T before it includes any header.
#ifdef ZRBOND_USE_WCHAR_T
using Char = wchar_t;
#else
using Char = char16_t;
#endif
static_assert(sizeof(Char) == 2, "ZRBOND_USE_WCHAR_T needs a 16-bit wchar_t");

// A class identifier, laid out as Windows' GUID. Connectors are named by theirs.
struct Guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  // Written out rather than defaulted, so that the header also compiles as C++17.
  friend constexpr bool operator==(const Guid& a, const Guid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i) {
      if (a.data4[i] != b.data4[i]) return false;
    }
    return true;
  }
  friend constexpr bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
};
static_assert(sizeof(Guid) == 16);

}  // namespace zrbond
