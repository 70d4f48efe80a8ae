// The fields of one section, as handed to the host.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/interface/runtime_object.h"
#include "tables/table_records.h"
#include "zrbond/connector_fields.h"

namespace zrbond {

// Keeps its own copy of the records. The fields that it hands out are its children.
class CConnectorFieldListImpl final : public IConnectorFieldList, public CRuntimeObject {
 public:
  explicit CConnectorFieldListImpl(std::span<const FieldRecord> fields) : fields_(fields.begin(), fields.end()) {}

  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IConnectorField** field) override;
  [[nodiscard]] Result FindByMapCode(int32_t map_code, IConnectorField** field) override;
  void Release() override { delete this; }

 private:
  [[nodiscard]] Result CheckUsable() const;

  std::vector<FieldRecord> fields_;
};

}  // namespace zrbond
