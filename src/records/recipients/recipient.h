// The recipient object, and its value as recipient lists and attendees exchange it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/recipients/recipient_list.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/recipients.h"

namespace zrbond {

struct RecipientAddress {
  std::u16string text;
  int32_t type = kAddressTypeUnknown;  // as the host gave it: not checked

  bool operator==(const RecipientAddress&) const = default;
};

struct RecipientValue {
  std::u16string name;
  std::vector<RecipientAddress> addresses;

  bool operator==(const RecipientValue&) const = default;
};

// A name without an address becomes the address, of unknown type.
RecipientValue FromListEntry(const CRecip& entry);
// With the first address only.
CRecip ToListEntry(const RecipientValue& recipient);
// One recipient with all the addresses of a recipient-list text, and its last name. Empty when the text cannot be
// parsed.
RecipientValue RecipientFromText(std::u16string_view text);

// Where a view learns which of its recipients the host changed first since the view last wrote its text.
struct RecipientChanges {
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();
  void Note(size_t position) { first = std::min(first, position); }
  size_t first = kNone;
};

// Reference-counted.
class CRecipientImpl final : public IRecipient {
 public:
  CRecipientImpl() = default;
  explicit CRecipientImpl(RecipientValue value) : value_(std::move(value)) {}

  [[nodiscard]] Result GetName(Char* buffer, int32_t* length) override;
  [[nodiscard]] Result GetAddressCount(int32_t* count) override;
  [[nodiscard]] Result GetAddress(int32_t index, Char* buffer, int32_t* length, int32_t* type) override;
  [[nodiscard]] Result SetName(const Char* name) override;
  [[nodiscard]] Result AddAddress(const Char* address, int32_t type) override;
  void Release() override { references_.Release(this); }

  // The same in UTF-8, lengths in bytes with the terminator.
  [[nodiscard]] Result GetNameUtf8(char* buffer, int32_t* length) override;
  [[nodiscard]] Result GetAddressUtf8(int32_t index, char* buffer, int32_t* length, int32_t* type) override;
  [[nodiscard]] Result SetNameUtf8(const char* name) override;
  [[nodiscard]] Result AddAddressUtf8(const char* address, int32_t type) override;
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

  const RecipientValue& value() const { return value_; }
  // From now on each change is noted in `changes` as one at `position`.
  void ReportChanges(std::shared_ptr<RecipientChanges> changes, size_t position) {
    changes_ = std::move(changes);
    position_ = position;
  }

 private:
  void Changed() {
    if (changes_) changes_->Note(position_);
  }

  RecipientValue value_;
  std::shared_ptr<RecipientChanges> changes_;
  size_t position_ = 0;
  RefCount references_;
};

}  // namespace zrbond
