// Reads a recipient-list text, whatever it holds.
//
//   list       = { [recipient] (comma | end) }
//   recipient  = name [address] | address [name]
//   address    = [type ":"] (plain address in angle brackets | address of a known system)
//   name       = (word | blank | comment) { word | blank | comment | special | literal }
//
// After a syntax error, that token and all others up to the next comma are added to the recipient's name, in
// parentheses.
#pragma once

#include <string>
#include <vector>

#include "records/recipients/recipient_list.h"

namespace zrbond {

// Appends to `recipients`. `diagnostics` receives the bytes that belong to no token, and a line for each syntax error.
// Every text parses: kOk.
[[nodiscard]] Result ParseRecipientText(const char* text, std::vector<CRecip>* recipients, std::string* diagnostics);

}  // namespace zrbond
