#include "connectors/descriptions/connector_info.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "connectors/descriptions/connector_section.h"
#include "connectors/descriptions/stored_system.h"
#include "connectors/sessions/session_manager.h"
#include "platform/guid.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("ConnectorInfoImpl");

std::optional<Guid> ClassOf(const SystemRecord& system) {
  const std::string_view text = FixedText(system.IConnectorCLSID);
  return platform::ParseGuid(text.empty() ? FixedText(system.ICompanionCLSID) : text);
}

bool IsSystemEnabled(const System& system) { return (system.head.SysAttrib & kSystemEnabled) != 0; }

// The main system needs an enabled partner.
bool MayDisable(TableDatabase& tables, int system_id) {
  const int main_id = ZRTBGetMainSystem(tables);
  if (system_id == main_id) return false;
  for (const int id : UsedSystemIds(tables)) {
    if (id == system_id || id == main_id) continue;
    System other;
    if (Succeeded(ReadStoredSystem(tables, id, kLog, &other)) && IsSystemEnabled(other)) return true;
  }
  return false;
}

void SplitVersionWord(uintptr_t word, uint16_t* high, uint16_t* low) {
  constexpr int kPartBits = 16;
  if (high) *high = static_cast<uint16_t>(word >> kPartBits);
  if (low) *low = static_cast<uint16_t>(word);
}

}  // namespace

CConnectorInfoImpl::CConnectorInfoImpl(const SystemRecord& system, platform::GlobalHandle tables,
                                       CSessionManager& sessions)
    : sessions_(sessions),
      tables_(tables),
      name_(platform::Utf8ToUtf16(FixedText(system.SysName))),
      clsid_(ClassOf(system)),
      connector_(clsid_.value_or(Guid{})),
      system_id_(system.SysID),
      attributes_(system.SysAttrib),
      attributes_ex_(system.SysAttribEx) {}

CConnectorInfoImpl::~CConnectorInfoImpl() {
  if (began_session_ && Succeeded(CheckValid())) {
    IgnoreFailure(Guarded([&] { return sessions_.EndSession(&connector_, kRoleInformation); }),
                  "a destructor has nobody to tell");
  }
}

Result CConnectorInfoImpl::GetName(Char* buffer, int32_t* size) {
  RETURN_IF_FAILED(CheckValid());
  return CopyTextOut(name_, buffer, size);
}

Result CConnectorInfoImpl::GetClsid(Guid* clsid) {
  RETURN_IF_FAILED(CheckValid());
  if (!clsid || !clsid_) return SE_E_NULL_POINTER;
  *clsid = *clsid_;
  return kOk;
}

Result CConnectorInfoImpl::GetSections(IConnectorSectionsList** sections) {
  if (!sections) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_CONNECTOR_INFO, [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ReadStoredSystem(tables, system_id_, kLog, &system));
    *sections = Adopt(std::make_unique<CConnectorSectionsListImpl>(std::move(system), tables_));
    return kOk;
  });
}

Result CConnectorInfoImpl::SetEnabled(int32_t enable) {
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_CONNECTOR_INFO, [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ReadStoredSystem(tables, system_id_, kLog, &system));
    system.head.SysAttrib = WithEnabledBit(system.head.SysAttrib, kSystemEnabled, enable);
    if (!IsSystemEnabled(system) && !MayDisable(tables, system_id_)) return SE_E_CODE_15136;
    return WriteStoredSystem(tables, system_id_, system);
  });
}

Result CConnectorInfoImpl::IsEnabled(uint32_t* enabled) {
  if (!enabled) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_CONNECTOR_INFO, [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ReadStoredSystem(tables, system_id_, kLog, &system));
    *enabled = IsSystemEnabled(system);
    return kOk;
  });
}

Result CConnectorInfoImpl::GetInfoValue(uint32_t* value) {
  if (!value) return SE_E_NULL_POINTER;
  uintptr_t answer = 0;
  const Result result = Ask(kInfoValue, &answer);
  if (result != SE_E_CONNECTOR_INFO_EMPTY) RETURN_IF_FAILED(result);
  *value = static_cast<uint32_t>(answer);
  return kOk;
}

Result CConnectorInfoImpl::GetInfoVersion1(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) {
  return GetVersion(kInfoVersion1, a, b, c, d);
}

Result CConnectorInfoImpl::GetInfoVersion2(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) {
  return GetVersion(kInfoVersion2, a, b, c, d);
}

Result CConnectorInfoImpl::GetInfoVersion3(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) {
  return GetVersion(kInfoVersion3, a, b, c, d);
}

Result CConnectorInfoImpl::GetVersion(uint32_t first_id, uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) {
  uintptr_t first = 0;
  uintptr_t second = 0;
  RETURN_IF_FAILED(Ask(first_id, &first));
  const Result result = Ask(first_id + 1, &second);
  if (result != SE_E_CONNECTOR_INFO_FALLBACK) RETURN_IF_FAILED(result);
  SplitVersionWord(first, a, b);
  SplitVersionWord(second, c, d);
  return kOk;
}

Result CConnectorInfoImpl::GetInfoText(Char* buffer, int32_t* size) {
  return Guarded([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    std::fill_n(buffer, *size, Char{});
    uintptr_t address = 0;
    RETURN_IF_FAILED(Ask(kInfoText, &address));
    const platform::TaskPtr<char> text(reinterpret_cast<char*>(address));
    if (!text) return SE_E_CONNECTOR_REQUEST_FAILED;
    return CopyTextOut(platform::Utf8ToUtf16(text.get()), buffer, size);
  });
}

Result CConnectorInfoImpl::QueryInfo(uint32_t id, uint32_t* value, uint32_t* value2) {
  if (!value) return SE_E_NULL_POINTER;
  const CConnectorInfoAccessor* accessor = nullptr;
  RETURN_IF_FAILED(GetInfoAccessor(&accessor));
  return accessor->QueryRaw(id, value, value2);
}

Result CConnectorInfoImpl::GetAttributes(uint32_t* attributes) {
  if (!attributes) return SE_E_NULL_POINTER;
  *attributes = attributes_;
  return kOk;
}

Result CConnectorInfoImpl::GetAttributesEx(uint32_t* attributes) {
  if (!attributes) return SE_E_NULL_POINTER;
  *attributes = attributes_ex_;
  return kOk;
}

Result CConnectorInfoImpl::Ask(uint32_t id, uintptr_t* value) {
  const CConnectorInfoAccessor* accessor = nullptr;
  RETURN_IF_FAILED(GetInfoAccessor(&accessor));
  return accessor->QueryInfo(id, value);
}

Result CConnectorInfoImpl::GetInfoAccessor(const CConnectorInfoAccessor** accessor) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckValid());
    if (Succeeded(FindInfoAccessor(accessor))) return kOk;
    if (Failed(sessions_.BeginSession(&connector_, kRoleInformation))) return SE_E_NO_CONNECTOR_SESSION;
    began_session_ = true;
    return FindInfoAccessor(accessor);
  });
}

Result CConnectorInfoImpl::FindInfoAccessor(const CConnectorInfoAccessor** accessor) const {
  CSessionUtilityHolder* holder = nullptr;
  RETURN_IF_FAILED(sessions_.GetUtilityHolder(&connector_, &holder));
  return holder->GetInfoAccessor(accessor);
}

}  // namespace zrbond
