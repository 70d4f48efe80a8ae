// The options that a connector reported, as handed to the host. They do not depend on the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peers/connector_requests.h"
#include "zrbond/connector_options.h"

namespace zrbond {

// The library's own copy of a ConnectorOption. A text that the connector left null is missing.
struct OptionRecord {
  uint32_t id = 0;
  uint32_t selected = 0;
  std::optional<std::u16string> name;
  int32_t value_count = 0;
  std::vector<std::optional<std::u16string>> values;  // empty when the connector gave a count and no array
};

class CConnectorOptionImpl final : public IConnectorOption {
 public:
  explicit CConnectorOptionImpl(OptionRecord option) : option_(std::move(option)) {}

  [[nodiscard]] Result GetId(uint32_t* id) override;
  [[nodiscard]] Result GetSelected(uint32_t* selected) override;
  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetValueCount(uint32_t* count) override;
  [[nodiscard]] Result GetValue(int32_t index, Char* buffer, int32_t* size) override;
  void Release() override { delete this; }
  virtual ~CConnectorOptionImpl() = default;

 private:
  OptionRecord option_;
};

class CConnectorOptionsListImpl final : public IConnectorOptionsList {
 public:
  CConnectorOptionsListImpl() = default;
  // Copies the connector's array, and when it is `owned` frees it with all that it points to. A null array or a count
  // below 1 makes an empty list.
  CConnectorOptionsListImpl(ConnectorOption* options, int32_t count, bool owned);
  // With `deep_copy` the list copies the array through CopyFrom and the caller keeps it, whatever `owned` says; a copy
  // that fails leaves the list empty. Without it, as above.
  CConnectorOptionsListImpl(ConnectorOption* options, int32_t count, bool deep_copy, bool owned);

  // Replaces the options with a copy of `count` others, which stay the caller's. A count below 1 empties the list.
  // SE_E_NULL_POINTER for a null array of one or more options, which changes nothing; SE_E_OUT_OF_MEMORY when the copy
  // could not be completed, which leaves the list empty.
  [[nodiscard]] Result CopyFrom(const ConnectorOption* options, int32_t count);

  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IConnectorOption** option) override;
  void Release() override { delete this; }
  virtual ~CConnectorOptionsListImpl() = default;

 private:
  std::vector<OptionRecord> options_;
};

}  // namespace zrbond
