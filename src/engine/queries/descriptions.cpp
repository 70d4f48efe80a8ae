// What the tables and the connectors tell of connectors, their folders and the values of their fields.
#include <algorithm>

#include "bridge/translator.h"
#include "connectors/descriptions/connector_list.h"
#include "connectors/fields/connector_field.h"
#include "connectors/folders/folder.h"
#include "connectors/sessions/field_values_query.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

[[nodiscard]] Result ReadAllSystems(TableDatabase& tables, std::vector<SystemRecord>* systems) {
  for (const int id : UsedSystemIds(tables)) {
    System system;
    if (ZRTBReadSystem(tables, id, &system) != kTableOk) return SE_E_CODE_15348;
    systems->push_back(system.head);
  }
  return kOk;
}

// Leaves the translator's tables open or closed, as it finds them.
[[nodiscard]] Result ReadAllSystems(TranslatorContext& context, std::vector<SystemRecord>* systems) {
  return WithTables(context.tables, SE_E_CODE_15347, [&](TableDatabase& tables) {
    if (ZRTBIsOpen(tables)) return ReadAllSystems(tables, systems);
    static_cast<void>(ZRX_dOpenTable(&context));  // before the first update there is no file, and so no connector
    const Result result = Guarded([&] { return ReadAllSystems(tables, systems); });
    static_cast<void>(ZRX_dCloseTable(&context));  // as it was found; the systems have been read
    return result;
  });
}

// The first of the system's sections that has the field.
[[nodiscard]] Result FindSectionOfField(TableDatabase& tables, const System& system, const FieldRecord& field,
                                        SectionKey* key) {
  for (const SectionRecord& section : system.sections) {
    FieldList list;
    if (FindFieldList(tables, system.head.SysID, section.SectionType, section.SectionID, &list) == kNoTableId) continue;
    const auto is_field = [&](const FieldRecord& candidate) { return IsSameField(candidate, field); };
    if (std::none_of(list.fields.begin(), list.fields.end(), is_field)) continue;
    *key = {section.SectionType, section.SectionSubType};
    return kOk;
  }
  return SE_E_NOT_FOUND;
}

}  // namespace

Result CSyncEngineImpl::GetConnectorList(IConnectorList** connectors) {
  if (!connectors) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    std::vector<SystemRecord> systems;
    RETURN_IF_FAILED(ReadAllSystems(context(), &systems));
    const platform::GlobalHandle tables = context().tables;
    auto list = std::make_unique<CConnectorListImpl>();
    for (const SystemRecord& system : systems) {
      auto info = MakeRef<CConnectorInfoImpl>(system, tables, m_SessionManager);
      m_RuntimeObject.Adopt(info.get());
      list->Add(std::move(info));
    }
    *connectors = m_RuntimeObject.Adopt(std::move(list));
    return kOk;
  });
}

Result CSyncEngineImpl::GetFolderList(const Guid* connector, int32_t type, int32_t subtype, IFolderList** folders) {
  if (!folders) return SE_E_NULL_POINTER;
  return Guarded([&] {
    CConnectorRecordHolder holder;
    RETURN_IF_FAILED(LoadConnector(m_ConfigurationMgr, connector, &holder));
    int32_t index = 0;
    RETURN_IF_FAILED(FindUsableSection(*holder.system(), type, subtype, &index));
    if (holder.system()->sections[index].AccessType != kSectionAccessFolders) return SE_E_CONNECTOR_REQUEST_FAILED;

    CSessionUtilityHolder* utilities = nullptr;
    RETURN_IF_FAILED(m_SessionManager.GetUtilityHolder(connector, &utilities));
    FolderAccessorLink accessor;
    RETURN_IF_FAILED(utilities->GetFolderAccessor(type, subtype, &accessor));
    std::vector<FolderRecord> records;
    const Result listed = accessor.lock()->WhatFolders(nullptr, &records, kListChildFolders);
    RETURN_IF_FAILED(listed);
    *folders = m_RuntimeObject.Adopt(std::make_unique<CFolderListImpl>(accessor, std::nullopt, std::move(records)));
    return listed;
  });
}

Result CSyncEngineImpl::QueryFieldValues(const Guid* connector, IConnectorField* field, IFieldValueList** values) {
  return WhenInitialized([&] {
    if (!connector || !field || !values) return SE_E_NULL_POINTER;
    uint32_t flags = 0;
    RETURN_IF_FAILED(field->GetFlags(&flags));
    if (!(flags & kFieldFlagFixedList)) return SE_E_CODE_15353;
    const FieldRecord* const record = RecordOfField(field);
    if (!record) return SE_E_INVALID_OBJECT_STATE;

    CConnectorRecordHolder holder;
    RETURN_IF_FAILED(LoadConnector(m_ConfigurationMgr, connector, &holder));
    SectionKey section;
    RETURN_IF_FAILED(WithTables(m_ConfigurationMgr, [&](TableDatabase& tables) {
      return FindSectionOfField(tables, *holder.system(), *record, &section);
    }));
    return QueryConnectorFieldValues(m_SessionManager, *connector, *record, section, values);
  });
}

}  // namespace zrbond
