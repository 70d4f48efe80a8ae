/*
 * Wraps the system's allocators for global, local, heap and task memory and for BSTR strings. Each
 * block must go back through the function of its own family. Memory blocks start zeroed, and a
 * failed allocation yields null.
 */
#include "platform/memory.h"

#include <objbase.h>
#include <oleauto.h>

#include <cstring>

namespace zrbond::platform {

GlobalHandle AllocateGlobal(size_t size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size); }

// On failure the result is null and the old block remains valid, so keep its handle until success
// is certain. Added bytes are zeroed.
GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size) {
  return block ? GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT) : nullptr;
}

void FreeGlobal(GlobalHandle block) {
  if (block) GlobalFree(block);
}

void* LockGlobal(GlobalHandle block) { return block ? GlobalLock(block) : nullptr; }

void UnlockGlobal(GlobalHandle block) {
  if (block) GlobalUnlock(block);
}

uint32_t GlobalLockCount(GlobalHandle block) { return block ? GlobalFlags(block) & GMEM_LOCKCOUNT : 0; }

size_t GlobalBlockSize(GlobalHandle block) { return block ? GlobalSize(block) : 0; }

void* AllocateLocal(size_t size) { return LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size); }

void FreeLocal(void* memory) { LocalFree(memory); }

size_t LocalBlockSize(const void* memory) { return memory ? LocalSize(const_cast<void*>(memory)) : 0; }

void* AllocateHeap(size_t size) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size); }

void FreeHeap(void* memory) {
  if (memory) HeapFree(GetProcessHeap(), 0, memory);
}

void* AllocateTask(size_t size) {
  void* const memory = CoTaskMemAlloc(size);
  // CoTaskMemAlloc leaves the content undefined, unlike the zeroing flags used above.
  return memory ? std::memset(memory, 0, size) : nullptr;
}

void FreeTask(void* memory) { CoTaskMemFree(memory); }

// Copies by length, so embedded NULs survive; the system appends a terminator. The casts rely on
// wchar_t having 16 bits on Windows.
char16_t* AllocateBasicString(std::u16string_view text) {
  return reinterpret_cast<char16_t*>(
      SysAllocStringLen(reinterpret_cast<const wchar_t*>(text.data()), static_cast<UINT>(text.size())));
}

// Reads the length stored before the text, so it accepts only a BSTR or null, which gives 0.
size_t BasicStringLength(const char16_t* text) {
  return SysStringLen(reinterpret_cast<BSTR>(const_cast<char16_t*>(text)));
}

void FreeBasicString(char16_t* text) { SysFreeString(reinterpret_cast<BSTR>(text)); }

}  // namespace zrbond::platform
