#include "connectors/descriptions/connector_list.h"

#include "runtime/errors/guard.h"

namespace zrbond {

Result CConnectorListImpl::GetCount(int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *count = static_cast<int32_t>(items_.size());
  return CheckUsable();
}

Result CConnectorListImpl::GetItem(int32_t index, IConnectorInfo** info) {
  if (!info) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable());
  if (!InRange(index, items_)) return SE_E_INDEX_OUT_OF_RANGE;
  *info = items_[index].NewReference();
  return kOk;
}

Result CConnectorListImpl::FindByClsid(const Guid* clsid, IConnectorInfo** info) {
  if (!clsid || !info) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable());
  for (const RefPtr<CConnectorInfoImpl>& item : items_) {
    Guid own{};
    if (Succeeded(item->GetClsid(&own)) && own == *clsid) {
      *info = item.NewReference();
      return kOk;
    }
  }
  return SE_E_END_OF_LIST;
}

Result CConnectorListImpl::CheckUsable() const {
  RETURN_IF_FAILED(CheckValid());
  return items_.empty() ? SE_E_OBJECT_CREATE_FAILED : kOk;
}

}  // namespace zrbond
