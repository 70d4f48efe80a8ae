// Texts in the ANSI code page, for the peers and stored formats that need them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "zrbond/base.h"

namespace zrbond {

// Writes the braced text of `guid`, which needs 39 bytes. E_FAIL for a null argument or a shorter buffer.
[[nodiscard]] Result GuidToAnsiString(const Guid* guid, char* buffer, size_t size);

// An ANSI text as UTF-16.
class WideTextHolder {
 public:
  explicit WideTextHolder(const char* text);

  // "Null" for a null text. Valid as long as the holder.
  const char16_t* Get() const { return wide_ ? wide_->c_str() : u"Null"; }

 private:
  std::optional<std::u16string> wide_;
};

}  // namespace zrbond
