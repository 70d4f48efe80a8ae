// A list of recipients, and its text as connectors keep it in a field: `Ann <ann@example.org>, FAX:5550100`. All text
// is 8-bit; the views over a field use UTF-8.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "zrbond/base.h"

namespace zrbond {

// An empty text stands for a property that the recipient does not have.
struct CRecip {
  std::string display_name;
  std::string address_type;  // "SMTP", "EX", ... or any other word
  std::string email_address;

  bool operator==(const CRecip&) const = default;
};

// How a recipient is written.
inline constexpr uint32_t kFormatExByName = 0x1;          // a named "EX" recipient goes by its name alone
inline constexpr uint32_t kFormatDropRepeatedName = 0x2;  // a name that only repeats the address is left out
inline constexpr uint32_t kFormatWithoutType = 0x4;       // no address gets its type as a prefix
inline constexpr uint32_t kFormatForField = kFormatExByName | kFormatDropRepeatedName;

inline constexpr size_t kNoFormatLimit = std::numeric_limits<size_t>::max();

class CRecipList {
 public:
  const std::vector<CRecip>& items() const { return items_; }
  void Append(CRecip recipient) { items_.push_back(std::move(recipient)); }

  // Replaces the recipients by those of `text`. Syntax errors fail nothing: their text ends up in the display name,
  // and is reported on the standard output.
  [[nodiscard]] Result Parse(const std::string& text);

  // The recipients joined by ", ", without those from the first that would pass `max_length` bytes; a first recipient
  // that is too long is cut. E_UNEXPECTED for a recipient with neither name nor address.
  [[nodiscard]] Result Format(std::string* text, size_t max_length, uint32_t flags) const;
  [[nodiscard]] static Result FormatRecipient(CRecip recipient, std::string* text, uint32_t flags);

 private:
  std::vector<CRecip> items_;
};

}  // namespace zrbond
