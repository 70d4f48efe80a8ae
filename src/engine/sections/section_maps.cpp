// Handing out the folder map, the field map and the filters of a pair.
#include "connectors/field_map/field_map.h"
#include "connectors/folders/folder_map.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "filters/filter_list.h"
#include "runtime/errors/result_translation.h"

namespace zrbond {

// The checks that the three operations share. `output` is the caller's output parameter.
Result CSyncEngineImpl::FindPartnerOfSection(int32_t section, const void* output, int16_t* partner_id) {
  if (!main_system()) return SE_E_NOT_INITIALIZED;
  if (!output) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSectionIndex(section));
  CZRXProfile profile(m_ConfigurationMgr.GetProfilePath());
  RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section))));
  *partner_id = profile.partner_system_id;
  return *partner_id < 1 ? SE_E_NO_SECTIONS : kOk;
}

Result CSyncEngineImpl::GetFolderMap(int32_t section, IFolderMap** map) {
  return WhenInitialized([&] {
    int16_t partner_id = kNoSystemId;
    RETURN_IF_FAILED(FindPartnerOfSection(section, map, &partner_id));
    CConnectorRecordHolder partner;
    RETURN_IF_FAILED(LoadSystem(m_ConfigurationMgr, partner_id, &partner));
    auto folders = std::make_unique<CFolderMapImpl>(section, m_SessionManager, m_ConfigurationMgr, *main_system(),
                                                    *partner.system());
    if (!folders->IsActive()) return SE_E_FOLDER_MAPPING_INACTIVE;
    *map = m_RuntimeObject.Adopt(std::move(folders));
    return kOk;
  });
}

Result CSyncEngineImpl::GetFieldMap(int32_t section, IFieldMap** map) {
  return WhenInitialized([&] {
    int16_t partner_id = kNoSystemId;
    RETURN_IF_FAILED(FindPartnerOfSection(section, map, &partner_id));
    auto fields = std::make_unique<CFieldMapImpl>(context().tables, section, m_ConfigurationMgr, m_SessionManager);
    RETURN_IF_FAILED(fields->Load(/*refresh=*/true));
    *map = m_RuntimeObject.Adopt(std::move(fields));
    return kOk;
  });
}

Result CSyncEngineImpl::GetFilterList(int32_t section, IFilterList** filters) {
  return WhenInitialized([&] {
    int16_t partner_id = kNoSystemId;
    RETURN_IF_FAILED(FindPartnerOfSection(section, filters, &partner_id));
    auto list = std::make_unique<CFilterListImpl>(section, m_ConfigurationMgr, *main_system(), partner_id);
    if (!list->constructed()) return SE_E_FOLDER_MAPPING_INACTIVE;
    *filters = m_RuntimeObject.Adopt(std::move(list));
    return kOk;
  });
}

}  // namespace zrbond
