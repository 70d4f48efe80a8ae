// Walking a text in the ANSI code page, where the second byte of a character can look like a character of its own.
#pragma once

namespace zrbond {

// The character after the one at `text`. It never passes the NUL of a character that was cut in half.
const char* ZRUTMbsInc(const char* text);

// The first place where `part` starts on a character of `text`, or null.
const char* ZRUTMbsStr(const char* text, const char* part);

// The first such byte in `text`, or null.
const char* ZRUTStrChr(const char* text, char byte);

}  // namespace zrbond
