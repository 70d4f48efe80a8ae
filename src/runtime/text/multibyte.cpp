#include "runtime/text/multibyte.h"

#include <cstring>

#include "platform/text.h"

namespace zrbond {
namespace {

const char* NextCharacter(platform::CodePage code_page, const char* text) {
  return text + (code_page.IsLeadByte(text[0]) && text[1] != '\0' ? 2 : 1);
}

}  // namespace

const char* ZRUTMbsInc(const char* text) { return NextCharacter(platform::CodePage::OfThread(), text); }

const char* ZRUTMbsStr(const char* text, const char* part) {
  const platform::CodePage code_page = platform::CodePage::OfThread();
  const size_t length = std::strlen(part);
  for (; std::strncmp(text, part, length) != 0; text = NextCharacter(code_page, text)) {
    if (*text == '\0') return nullptr;
  }
  return text;
}

const char* ZRUTStrChr(const char* text, char byte) { return std::strchr(text, byte); }

}  // namespace zrbond
