#include "connectors/configuration/connector_record_holder.h"

#include <utility>

#include "runtime/errors/guard.h"
#include "tables/shared_tables.h"
#include "tables/table_operations.h"

namespace zrbond {

Result CConnectorRecordHolder::LoadFromFile(const std::string& tables_path, int system_id) {
  Reset();
  TableDatabase tables;
  if (ZRTBOpen(tables, tables_path, kTablesWriteIfAllowed) != kTableOk) return SE_E_CODE_15317;
  return Load(tables, system_id);
}

Result CConnectorRecordHolder::LoadFromHandle(platform::GlobalHandle tables, int system_id) {
  Reset();
  const LockedTables locked(tables);
  if (!locked.get()) return SE_E_CODE_15317;
  return Load(*locked.get(), system_id);
}

Result CConnectorRecordHolder::Load(TableDatabase& tables, int system_id) {
  System system;
  if (ZRTBReadSystem(tables, system_id, &system) != kTableOk) return SE_E_CODE_15348;
  system_ = std::move(system);
  return kOk;
}

Result CConnectorRecordHolder::GetRecord(const System** record) const {
  if (!record) return SE_E_NULL_POINTER;
  if (!system_) return SE_E_NO_SYSTEM_RECORD;
  *record = &*system_;
  return kOk;
}

Result CConnectorRecordHolder::GetRecordSize(uint32_t* size) const {
  if (!size) return SE_E_NULL_POINTER;
  if (!system_) return SE_E_CONNECTOR_MISMATCH;
  *size = static_cast<uint32_t>(sizeof(SystemRecord) + system_->sections.size() * sizeof(SectionRecord));
  return kOk;
}

Result CConnectorRecordHolder::GetSectionCount(uint32_t* count) const {
  if (!count) return SE_E_NULL_POINTER;
  if (!system_) return SE_E_NO_SYSTEM_RECORD;
  *count = static_cast<uint32_t>(system_->sections.size());
  return kOk;
}

Result CConnectorRecordHolder::GetSection(int32_t index, const SectionRecord** section) const {
  if (!section) return SE_E_NULL_POINTER;
  if (!system_) return SE_E_NO_SYSTEM_RECORD;
  if (!InRange(index, system_->sections)) return SE_E_INDEX_OUT_OF_RANGE;
  *section = &system_->sections[index];
  return kOk;
}

}  // namespace zrbond
