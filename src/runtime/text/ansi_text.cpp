#include "runtime/text/ansi_text.h"

#include "platform/guid.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"

namespace zrbond {

Result GuidToAnsiString(const Guid* guid, char* buffer, size_t size) {
  return guid && Succeeded(CopyTextOut(platform::GuidToText(*guid), buffer, &size)) ? kOk : E_FAIL;
}

WideTextHolder::WideTextHolder(const char* text) {
  if (text) wide_ = platform::CodePage::Ansi().ToUtf16(text);
}

}  // namespace zrbond
