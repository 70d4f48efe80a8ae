#include "connectors/sessions/session_utility_holder.h"

#include "zrbond/result_codes.h"

namespace zrbond {

template <typename Accessor>
const std::shared_ptr<const Accessor>& CSessionUtilityHolder::AccessorFor(SectionAccessors<Accessor>& accessors,
                                                                          SectionKey section) {
  std::shared_ptr<const Accessor>& accessor = accessors.by_section[section];
  if (!accessor) accessor = std::make_shared<const Accessor>(accessors.link, system_, section);
  return accessor;
}

Result CSessionUtilityHolder::GetInfoAccessor(const CConnectorInfoAccessor** accessor) const {
  if (!accessor) return SE_E_NULL_POINTER;
  if (!info_) return SE_E_NO_CONNECTOR_SESSION;
  *accessor = &*info_;
  return kOk;
}

Result CSessionUtilityHolder::GetFieldAccessor(int32_t section_type, int32_t sub_type,
                                               const CFieldAccessor** accessor) {
  if (!accessor) return SE_E_NULL_POINTER;
  if (!fields_) return SE_E_NO_CONNECTOR_SESSION;
  *accessor = AccessorFor(*fields_, {section_type, sub_type}).get();
  return kOk;
}

Result CSessionUtilityHolder::GetFolderAccessor(int32_t section_type, int32_t sub_type,
                                                std::weak_ptr<const CFolderAccessor>* accessor) {
  if (!accessor) return SE_E_NULL_POINTER;
  if (!folders_) return SE_E_NO_CONNECTOR_SESSION;
  *accessor = AccessorFor(*folders_, {section_type, sub_type});
  return kOk;
}

void CSessionUtilityHolder::CreateAccessors(ConnectorKind kind, const ConnectorLink& link) {
  if (kind == kRoleInformation) info_.emplace(link);
  if (kind == kRoleFields) fields_ = SectionAccessors<CFieldAccessor>{link};
  if (kind == kRoleFolders) folders_ = SectionAccessors<CFolderAccessor>{link};
}

void CSessionUtilityHolder::ClearAccessors(ConnectorKind kind) {
  if (kind == kRoleInformation) info_.reset();
  if (kind == kRoleFields) fields_.reset();
  if (kind == kRoleFolders) folders_.reset();
}

}  // namespace zrbond
