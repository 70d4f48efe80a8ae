#include "connectors/descriptions/connector_section.h"

#include <algorithm>
#include <memory>

#include "connectors/descriptions/stored_system.h"
#include "connectors/fields/connector_field_list.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("ConnectorSectionImpl");

constexpr uint32_t kSectionHasCustomGuid = 0x01000000;

bool IsSectionEnabled(const SectionRecord& section) { return (section.SectionAttrib & kSectionEnabled) != 0; }

// A section is known by its type and sub-type, since the system may have been rewritten since it was copied.
SectionRecord* FindAgain(System& system, const SectionRecord& section) {
  return const_cast<SectionRecord*>(FindSection(system, section.SectionType, section.SectionSubType));
}

}  // namespace

Result CConnectorSectionImpl::GetName(Char* buffer, int32_t* size) {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckValid());
    return CopyTextOut(platform::Utf8ToUtf16(FixedText(section_.Name)), buffer, size);
  });
}

Result CConnectorSectionImpl::GetSectionType(uint32_t* type, uint32_t* subtype) {
  if (!type || !subtype) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *type = section_.SectionType;
  *subtype = section_.SectionSubType;
  return kOk;
}

Result CConnectorSectionImpl::GetAccessType(uint32_t* access_type) {
  if (!access_type) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *access_type = section_.AccessType;
  return kOk;
}

Result CConnectorSectionImpl::GetFields(IConnectorFieldList** fields) {
  if (!fields) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_SECTION_DATA, [&](TableDatabase& tables) {
    FieldList list;
    if (FindFieldList(tables, system_id_, section_.SectionType, section_.SectionID, &list) == kNoTableId) {
      return SE_E_NO_SECTION_DATA;
    }
    *fields = Adopt(std::make_unique<CConnectorFieldListImpl>(list.fields));
    return kOk;
  });
}

Result CConnectorSectionImpl::SetEnabled(int32_t enable) {
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_SECTION_DATA, [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ReadStoredSystem(tables, system_id_, kLog, &system));
    SectionRecord* stored = FindAgain(system, section_);
    if (!stored) return kOk;
    stored->SectionAttrib = WithEnabledBit(stored->SectionAttrib, kSectionEnabled, enable);
    if (std::none_of(system.sections.begin(), system.sections.end(), IsSectionEnabled)) return SE_E_CODE_15380;
    return WriteStoredSystem(tables, system_id_, system);
  });
}

Result CConnectorSectionImpl::IsEnabled(uint32_t* enabled) {
  if (!enabled) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  return WithTables(tables_, SE_E_NO_SECTION_DATA, [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ReadStoredSystem(tables, system_id_, kLog, &system));
    if (const SectionRecord* stored = FindAgain(system, section_)) *enabled = IsSectionEnabled(*stored);
    return kOk;
  });
}

Result CConnectorSectionImpl::GetAttributes(uint32_t* attributes) {
  if (!attributes) return SE_E_NULL_POINTER;
  *attributes = section_.SectionAttrib;
  return kOk;
}

Result CConnectorSectionImpl::GetCustomGuid(Guid* guid) {
  if (!guid) return SE_E_NULL_POINTER;
  if (!(section_.SectionAttrib & kSectionHasCustomGuid)) return SE_E_SECTION_NOT_SUPPORTED;
  *guid = section_.SectionCustomGUID;
  return kOk;
}

Result CConnectorSectionsListImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *count = static_cast<uint32_t>(system_.sections.size());
  return kOk;
}

Result CConnectorSectionsListImpl::GetItem(int32_t index, IConnectorSection** section) {
  return Guarded([&] {
    if (!section) return SE_E_NULL_POINTER;
    *section = nullptr;  // callers walk the list until they get null
    RETURN_IF_FAILED(CheckValid());
    if (!InRange(index, system_.sections)) return SE_E_INDEX_OUT_OF_RANGE;
    *section = Adopt(std::make_unique<CConnectorSectionImpl>(+system_.head.SysID, system_.sections[index], tables_));
    return kOk;
  });
}

}  // namespace zrbond
