// One field of a connector, as handed to the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "connectors/fields/priv_connector_field.h"
#include "peers/field_definition.h"
#include "runtime/interface/runtime_object.h"
#include "tables/table_records.h"

namespace zrbond {

// What IConnectorField answers about a field, for objects that keep only its description.
uint32_t PublicFlagsOf(const FieldRecord& field);
bool IsFieldMapped(const FieldRecord& field);
FieldKind KindOf(const FieldRecord& field);
// Nothing for a field that fits no type.
std::optional<FieldTypeCode> TypeCodeOf(const FieldRecord& field);
bool IsAttachmentsMapCode(int32_t map_code);

// The text rule of fields and folders: CopyTextOut, but the buffer is required and is cleared first, and an empty text
// succeeds even without room for its terminator.
[[nodiscard]] Result CopyNameOut(std::string_view utf8, Char* buffer, int32_t* size);

// The record of a field that a host hands back; null when it is null or not one of this library's.
const FieldRecord* RecordOfField(IConnectorField* field);

// Keeps its own copy of the field's record. It works on its own, or as a child of the list that made it.
class CConnectorFieldImpl final : public IPrivConnectorField, public CRuntimeObject {
 public:
  explicit CConnectorFieldImpl(const FieldRecord& record) : record_(record) {}
  explicit CConnectorFieldImpl(const FieldDefinition& definition);
  explicit CConnectorFieldImpl(const LegacyFieldDefinition& definition);

  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetFlags(uint32_t* flags) override;
  [[nodiscard]] Result IsMapped(uint32_t* mapped) override;
  [[nodiscard]] Result GetMapCode(uint32_t* code) override;
  [[nodiscard]] Result GetType(uint32_t* type) override;
  [[nodiscard]] Result GetKind(uint32_t* kind) override;
  void Release() override { delete this; }
  [[nodiscard]] Result GetLabel(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetFieldDefinition(const FieldRecord** record) override;

  const FieldRecord& Definition() const { return record_; }

 private:
  [[nodiscard]] Result GiveNumber(uint32_t value, uint32_t* out) const;
  [[nodiscard]] Result GiveText(std::string_view text, Char* buffer, int32_t* size) const;

  FieldRecord record_;
};

}  // namespace zrbond
