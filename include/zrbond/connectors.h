// The installed connectors and their sections, as ISyncEngine::GetConnectorList hands them out.
//
// Texts go out as UTF-16. `size` comes in as the buffer's capacity in characters and goes out as the length that the
// text needs with its terminator; a buffer that is too small gives SE_E_BUFFER_TOO_SMALL. A null pointer gives
// SE_E_NULL_POINTER. Once the object that handed one of these out is gone, or the session has shut down, its
// operations give SE_E_INVALID_OBJECT_STATE; Release and the operations marked "always" go on working.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/connector_fields.h"

namespace zrbond {

// Values of IConnectorSection::GetAccessType. With any other, the connector finds its records by itself.
inline constexpr uint32_t kSectionAccessFile = 3;     // the records lie in a file that the host names
inline constexpr uint32_t kSectionAccessFolders = 7;  // the records lie in folders

// One kind of data that a connector offers: appointments, addresses and so on.
class IConnectorSection {
 public:
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  // The two numbers by which the engine's operations name this section.
  [[nodiscard]] virtual Result GetSectionType(uint32_t* type, uint32_t* subtype) = 0;
  [[nodiscard]] virtual Result GetAccessType(uint32_t* access_type) = 0;
  // A new list, which the caller releases; SE_E_NO_SECTION_DATA when the tables hold no fields for the section.
  [[nodiscard]] virtual Result GetFields(IConnectorFieldList** fields) = 0;
  // 1 enables the section and any other value disables it; the change is stored at once. A connector's last enabled
  // section stays enabled (SE_E_LAST_ENABLED_SECTION). A failed write gives SE_E_TABLES_REFUSED.
  [[nodiscard]] virtual Result SetEnabled(int32_t enable) = 0;
  // 1 or 0, as stored now.
  [[nodiscard]] virtual Result IsEnabled(uint32_t* enabled) = 0;
  // Destroys the section object.
  virtual void Release() = 0;
  // Always: the section's attribute bits as they were when this object was made.
  [[nodiscard]] virtual Result GetAttributes(uint32_t* attributes) = 0;
  // Always: the identifier of a custom section; SE_E_SECTION_NOT_SUPPORTED for a section without one.
  [[nodiscard]] virtual Result GetCustomGuid(Guid* guid) = 0;

 protected:
  ~IConnectorSection() = default;
};

// The sections of one connector.
class IConnectorSectionsList {
 public:
  [[nodiscard]] virtual Result GetCount(uint32_t* count) = 0;
  // A new section object, which the caller releases; SE_E_INDEX_OUT_OF_RANGE and null for an index outside the list.
  [[nodiscard]] virtual Result GetItem(int32_t index, IConnectorSection** section) = 0;
  // Destroys the list. Sections taken from it stop working, and must still be released.
  virtual void Release() = 0;

 protected:
  ~IConnectorSectionsList() = default;
};

// One installed connector. The operations from GetInfoValue to QueryInfo ask the connector itself: they give
// SE_E_NO_CONNECTOR_SESSION when it cannot be reached, and otherwise pass its failures on.
class IConnectorInfo {
 public:
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  // The class identifier by which the engine's operations name the connector; SE_E_NULL_POINTER when it has none.
  [[nodiscard]] virtual Result GetClsid(Guid* clsid) = 0;
  // A new list, which the caller releases; SE_E_NOT_FOUND when the tables no longer hold the connector.
  [[nodiscard]] virtual Result GetSections(IConnectorSectionsList** sections) = 0;
  // 1 enables the connector and any other value disables it; the change is stored at once. The main system and the
  // last enabled connector besides it stay enabled (SE_E_TABLES_REFUSED, which a failed write gives too).
  [[nodiscard]] virtual Result SetEnabled(int32_t enable) = 0;
  // 1 or 0, as stored now.
  [[nodiscard]] virtual Result IsEnabled(uint32_t* enabled) = 0;
  // Gives up the caller's reference.
  virtual void Release() = 0;
  // The connector's information value; 0 when it has none.
  [[nodiscard]] virtual Result GetInfoValue(uint32_t* value) = 0;
  // A version number in four parts. Every pointer is optional, here and for the other two versions.
  [[nodiscard]] virtual Result GetInfoVersion1(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) = 0;
  // The connector's description of itself.
  [[nodiscard]] virtual Result GetInfoText(Char* buffer, int32_t* size) = 0;
  [[nodiscard]] virtual Result GetInfoVersion2(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) = 0;
  [[nodiscard]] virtual Result GetInfoVersion3(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) = 0;
  // Passes a question that host and connector have agreed on. `value2` is optional.
  [[nodiscard]] virtual Result QueryInfo(uint32_t id, uint32_t* value, uint32_t* value2) = 0;
  // Always: the connector's two words of attribute bits as they were when the list was made.
  [[nodiscard]] virtual Result GetAttributes(uint32_t* attributes) = 0;
  [[nodiscard]] virtual Result GetAttributesEx(uint32_t* attributes) = 0;

 protected:
  ~IConnectorInfo() = default;
};

// The installed connectors. Every operation of an empty list gives SE_E_OBJECT_CREATE_FAILED.
class IConnectorList {
 public:
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // A reference that the caller releases; SE_E_INDEX_OUT_OF_RANGE for an index outside the list.
  [[nodiscard]] virtual Result GetItem(int32_t index, IConnectorInfo** info) = 0;
  // A reference that the caller releases; SE_E_END_OF_LIST when no connector has that identifier.
  [[nodiscard]] virtual Result FindByClsid(const Guid* clsid, IConnectorInfo** info) = 0;
  // Destroys the list. Connectors that the caller still holds stay usable.
  virtual void Release() = 0;

 protected:
  ~IConnectorList() = default;
};

}  // namespace zrbond
