#include <cstring>
#include <utility>

#include "connectors/sessions/accessor_call.h"
#include "connectors/sessions/accessors.h"
#include "runtime/errors/guard.h"
#include "runtime/memory/global_memory.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

[[nodiscard]] Result FillBlock(std::span<const FieldRecord> fields, ConnectorBlock* block) {
  if (fields.empty()) return kOk;
  void* data = ZRUTGlobalAlloc(static_cast<uint32_t>(fields.size_bytes()), block->handle());
  if (!data) return SE_E_OUT_OF_MEMORY;
  std::memcpy(data, fields.data(), fields.size_bytes());
  return kOk;
}

[[nodiscard]] Result ReadFields(ByteSpan reply, uint32_t count, std::vector<FieldRecord>* fields) {
  // A field list counts its fields in 16 bits.
  auto records = count <= INT16_MAX ? ByteReader(reply).ReadArray<FieldRecord>(count) : std::nullopt;
  if (!records) return SE_E_CONNECTOR_REQUEST_FAILED;
  *fields = std::move(*records);
  return kOk;
}

}  // namespace

Result CFieldAccessor::UpdateFields(std::span<const FieldRecord> fields, const char* text,
                                    std::vector<FieldRecord>* updated) const {
  if (!text || !updated) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckUsable(link_));
  updated->clear();
  SectionRecord* section = FindOwnSection();
  if (!section) return SE_E_CODE_15368;

  ConnectorBlock offered;
  RETURN_IF_FAILED(FillBlock(fields, &offered));
  platform::GlobalHandle handle = *offered.handle();
  auto count = static_cast<uint32_t>(fields.size());
  CZRXProfile profile(link_.configuration->GetProfilePath());
  FieldUpdateRequestBlock request = MakeRequest(section);
  request.text = text;
  request.fields = &handle;
  request.field_count = &count;
  request.profile = &profile;

  const Result answered = CallConnector(link_, kZRUpdateFields, kAccessorRules, &request.error, &request);
  if (handle == *offered.handle()) return answered;
  ConnectorBlock reply;
  *reply.handle() = handle;
  RETURN_IF_FAILED(answered);
  RETURN_IF_FAILED(ReadFields(reply.Bytes(), count, updated));
  return answered;
}

SectionRecord* CFieldAccessor::FindOwnSection() const {
  const std::span sections(reinterpret_cast<SectionRecord*>(system_ + 1), static_cast<size_t>(system_->section_count));
  for (SectionRecord& section : sections) {
    if (section.SectionType == section_.type && section.SectionSubType == section_.sub_type) return &section;
  }
  return nullptr;
}

FieldUpdateRequestBlock CFieldAccessor::MakeRequest(SectionRecord* section) const {
  FieldUpdateRequestBlock request{.system = system_,
                                  .section = section,
                                  .profile_path = link_.configuration->GetProfilePath().c_str(),
                                  .system_id = static_cast<uint16_t>(system_->SysID),
                                  .section_id = section->SectionID,
                                  .one_after_name = 1,
                                  .session = link_.session,
                                  .one_before_folder = 1};
  NameConfiguration(*link_.configuration, &request);
  return request;
}

}  // namespace zrbond
