// The installed connectors, as handed to the host.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "connectors/descriptions/connector_info.h"
#include "runtime/interface/runtime_object.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/connectors.h"

namespace zrbond {

// Holds one reference to each connector.
class CConnectorListImpl final : public IConnectorList, public CRuntimeObject {
 public:
  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IConnectorInfo** info) override;
  [[nodiscard]] Result FindByClsid(const Guid* clsid, IConnectorInfo** info) override;
  void Release() override { delete this; }

  void Add(RefPtr<CConnectorInfoImpl> info) { items_.push_back(std::move(info)); }

 private:
  [[nodiscard]] Result CheckUsable() const;

  std::vector<RefPtr<CConnectorInfoImpl>> items_;
};

}  // namespace zrbond
