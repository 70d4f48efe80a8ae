// The library's own operations on a connector field, beyond what a host sees.
#pragma once

#include <cstdint>

#include "zrbond/connector_fields.h"

namespace zrbond {

struct FieldRecord;

// What the library itself asks of a connector field.
class IPrivConnectorField : public IConnectorField {
 public:
  // The field's short name, by the rules of GetName.
  [[nodiscard]] virtual Result GetLabel(Char* buffer, int32_t* size) = 0;
  // The field's record, or null when it has none. It lives as long as the field.
  [[nodiscard]] virtual Result GetFieldDefinition(const FieldRecord** record) = 0;

 protected:
  ~IPrivConnectorField() = default;
};

}  // namespace zrbond
