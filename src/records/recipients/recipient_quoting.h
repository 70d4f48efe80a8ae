// Quotes names and addresses for a recipient-list text. Connectors read the result, so its form is fixed, even where
// the parser would not read it back as it was.
#pragma once

#include <string>
#include <string_view>

namespace zrbond {

// A display name, in quotes when it needs them. Blanks at either end stay outside.
std::string QuoteRecipientText(std::string_view name);

// An address, with those of its parts in quotes that need them by the rules of its type.
std::string NormalizeRecipientAddress(std::string_view type, std::string_view address);

}  // namespace zrbond
