// The directory of one storage of the product parameter store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/parameters/cipher.h"
#include "platform/compound_file.h"

namespace zrbond {

// The log verbosity from which the store traces its work. Values are never traced.
inline constexpr int32_t kProductInfoTraceLevel = 750;

// A table of contents that cannot be deciphered or parsed.
inline constexpr Result kProductInfoUnreadable = MakeResult(0x80092002);

// A key's length is stored in five digits.
inline constexpr size_t kMaxProductInfoKeySize = 99999;

// A compound file allows only short element names, so PROGIDs and parameter names (the keys) are stored under numbers
// (their short names). This maps the one to the other, in the enciphered stream "TOC".
class CProdInfoTOC {
 public:
  explicit CProdInfoTOC(const CipherKey& cipher_key) : cipher_key_(cipher_key) {}

  // Reads the table of `storage`, which it keeps open. A storage without one gets an empty table.
  [[nodiscard]] Result Initialize(const platform::Storage& storage);

  std::optional<std::string> FindName(const std::string& key) const;

  // The key's short name. A new key gets the next free number, and the table is stored.
  [[nodiscard]] Result FindOrAddName(const std::string& key, std::string* short_name);

  // Stores the table without the key.
  [[nodiscard]] Result RemoveName(const std::string& key);

 private:
  bool Parse(std::string_view plain);
  std::string GetNextAvailableName();
  [[nodiscard]] Result AddName(const std::string& key, const std::string& short_name);
  [[nodiscard]] Result Commit() const;

  CipherKey cipher_key_;
  platform::Storage storage_;
  std::map<std::string, std::string> short_names_;
  uint64_t next_number_ = 0;
};

}  // namespace zrbond
