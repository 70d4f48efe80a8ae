#include "connectors/fields/connector_field.h"

#include <algorithm>
#include <iterator>

#include "connectors/fields/field_definitions.h"
#include "peers/record_interfaces.h"
#include "platform/bytes.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

// The bits of FieldRecord::Attribs that a host sees: 0x1, 0x2, 0x20, 0x80, 0x800, 0x10000, 0x20000, 0x40000, 0x1000000.
constexpr uint32_t kPublicFlags = 0x10708A3;

// Another way of saying that a field is not mapped.
constexpr int16_t kMapLinkWithheld = 0x4000;

constexpr int32_t kAttachmentsMapCodes[] = {29180, 29181, 24180};
constexpr int32_t kAttendeesMapCode = 17430;

constexpr char kTextLetter = 'A';

struct TypeByKey {
  uint32_t key;
  FieldTypeCode type;
};

// The first bit that a text field has decides.
constexpr TypeByKey kTextTypesByAttribute[] = {
    {0x1000, kFieldTypeRecipients}, {0x2000, kFieldTypeMultiLineText}, {0x40000000, kFieldTypeSpecialText}};

constexpr TypeByKey kTypesByLetter[] = {{'B', kFieldTypeBoolean}, {'D', kFieldTypeDate}, {'N', kFieldTypeNumber},
                                        {'P', kFieldTypePhone},   {'T', kFieldTypeTime}, {'Y', kFieldTypeBinary}};

FieldTypeCode TextTypeOf(const FieldRecord& field) {
  if (IsAttachmentsMapCode(field.MapCode)) return kFieldTypeAttachments;
  if (field.MapCode == kAttendeesMapCode) return kFieldTypeAttendees;
  for (const auto& [attribute, type] : kTextTypesByAttribute) {
    if (field.Attribs & attribute) return type;
  }
  return kFieldTypeText;
}

}  // namespace

uint32_t PublicFlagsOf(const FieldRecord& field) { return field.Attribs & kPublicFlags; }

bool IsFieldMapped(const FieldRecord& field) { return field.map_link >= 0 && field.map_link != kMapLinkWithheld; }

FieldKind KindOf(const FieldRecord& field) {
  if (field.Attribs & kFieldCombined) return kFieldKindGroupHead;
  return field.ItemNo > kGroupHeadItem ? kFieldKindGroupItem : kFieldKindSingle;
}

std::optional<FieldTypeCode> TypeCodeOf(const FieldRecord& field) {
  if (field.Type == kTextLetter) return TextTypeOf(field);
  for (const auto& [letter, type] : kTypesByLetter) {
    if (static_cast<uint32_t>(field.Type) == letter) return type;
  }
  if (FixedText(field.Label) == kRepeatLabel) return kFieldTypeRecurrence;
  return std::nullopt;
}

bool IsAttachmentsMapCode(int32_t map_code) {
  return std::count(std::begin(kAttachmentsMapCodes), std::end(kAttachmentsMapCodes), map_code) > 0;
}

Result CopyNameOut(std::string_view utf8, Char* buffer, int32_t* size) {
  if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
  std::fill_n(buffer, *size, Char{});
  const Result result = CopyTextOut(platform::Utf8ToUtf16(utf8), buffer, size);
  return utf8.empty() ? kOk : result;
}

const FieldRecord* RecordOfField(IConnectorField* field) {
  const FieldRecord* record = nullptr;
  if (auto* own = dynamic_cast<IPrivConnectorField*>(field)) {
    IgnoreFailure(own->GetFieldDefinition(&record), "a field without its definition answers null");
  }
  return record;
}

CConnectorFieldImpl::CConnectorFieldImpl(const FieldDefinition& definition) : record_(ToFieldRecord(definition)) {}

CConnectorFieldImpl::CConnectorFieldImpl(const LegacyFieldDefinition& definition)
    : CConnectorFieldImpl(ToFieldDefinition(definition)) {}

Result CConnectorFieldImpl::GetName(Char* buffer, int32_t* size) {
  return GiveText(FixedText(record_.Name), buffer, size);
}

Result CConnectorFieldImpl::GetLabel(Char* buffer, int32_t* size) {
  return GiveText(FixedText(record_.Label), buffer, size);
}

Result CConnectorFieldImpl::GetFlags(uint32_t* flags) { return GiveNumber(PublicFlagsOf(record_), flags); }

Result CConnectorFieldImpl::IsMapped(uint32_t* mapped) { return GiveNumber(IsFieldMapped(record_), mapped); }

Result CConnectorFieldImpl::GetMapCode(uint32_t* code) {
  return GiveNumber(static_cast<uint32_t>(record_.MapCode), code);
}

Result CConnectorFieldImpl::GetType(uint32_t* type) {
  if (!type) return SE_E_NULL_POINTER;
  const std::optional<FieldTypeCode> code = TypeCodeOf(record_);
  return code ? GiveNumber(*code, type) : SE_E_INVALID_OBJECT_STATE;
}

Result CConnectorFieldImpl::GetKind(uint32_t* kind) { return GiveNumber(KindOf(record_), kind); }

Result CConnectorFieldImpl::GetFieldDefinition(const FieldRecord** record) {
  if (!record) return SE_E_NULL_POINTER;
  *record = &record_;
  return kOk;
}

Result CConnectorFieldImpl::GiveNumber(uint32_t value, uint32_t* out) const {
  if (!out) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *out = value;
  return kOk;
}

Result CConnectorFieldImpl::GiveText(std::string_view text, Char* buffer, int32_t* size) const {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckValid());
    return CopyNameOut(text, buffer, size);
  });
}

}  // namespace zrbond
