#include "connectors/fields/connector_field_list.h"

#include <algorithm>
#include <memory>

#include "connectors/fields/connector_field.h"
#include "runtime/errors/guard.h"

namespace zrbond {

Result CConnectorFieldListImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable());
  *count = static_cast<uint32_t>(fields_.size());
  return kOk;
}

Result CConnectorFieldListImpl::GetItem(int32_t index, IConnectorField** field) {
  return Guarded([&] {
    if (!field || index < 0) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckUsable());
    if (!InRange(index, fields_)) return SE_E_INDEX_OUT_OF_RANGE;
    *field = Adopt(std::make_unique<CConnectorFieldImpl>(fields_[index]));
    return kOk;
  });
}

Result CConnectorFieldListImpl::FindByMapCode(int32_t map_code, IConnectorField** field) {
  if (!field) return SE_E_NULL_POINTER;
  *field = nullptr;
  RETURN_IF_FAILED(CheckUsable());
  const auto match = std::find_if(fields_.begin(), fields_.end(),
                                  [&](const FieldRecord& candidate) { return candidate.MapCode == map_code; });
  return match == fields_.end() ? SE_E_NOT_FOUND : GetItem(static_cast<int32_t>(match - fields_.begin()), field);
}

Result CConnectorFieldListImpl::CheckUsable() const {
  RETURN_IF_FAILED(CheckValid());
  return fields_.empty() ? SE_E_OBJECT_CREATE_FAILED : kOk;
}

}  // namespace zrbond
