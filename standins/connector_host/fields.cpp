// The entry points about a section's fields: those that the user has added, and the values of the fixed lists.
#include <algorithm>
#include <optional>

#include "connector_host/session.h"
#include "connector_host/settings.h"
#include "peers/connector_requests.h"
#include "platform/file.h"
#include "shared_memory.h"

namespace zrbond::standin {
namespace {

constexpr int32_t kUserFieldWidth = 255;

FieldRecord MakeUserField(std::string_view name) {
  FieldRecord field{
      .ItemNo = kGroupHeadItem, .map_link = kNoMapLink, .Width = kUserFieldWidth, .Type = 'A', .associated_field = -1};
  SetFixedText(field.Name, name);
  SetFixedText(field.Label, name);
  return field;
}

// Appends a field for each line of the file that names none yet.
void AddUserFields(const std::string& path, std::vector<FieldRecord>* fields) {
  std::string text;
  IgnoreFailure(platform::ReadWholeFile(path, &text), "a file that is missing or cannot be read adds no user fields");
  for (const std::string& name : NonEmptyLines(text)) {
    const FieldRecord added = MakeUserField(name);
    const auto has_name = [&](const FieldRecord& field) { return FixedText(field.Name) == FixedText(added.Name); };
    if (std::none_of(fields->begin(), fields->end(), has_name)) fields->push_back(added);
  }
}

int32_t UpdateFields(const Session& session, FieldUpdateRequestBlock* request) {
  const platform::LockedGlobal offered(*request->fields);
  const FieldRecord* first = offered.as<FieldRecord>();
  std::vector<FieldRecord> fields(first, first + *request->field_count);
  AddUserFields(session.PathOf(*request->section, ".fields"), &fields);
  if (fields.size() == *request->field_count) return 0;

  ByteWriter reply;
  reply.WriteArray(fields);
  *request->fields = AllocateGlobalCopy(reply.bytes());
  *request->field_count = static_cast<uint32_t>(fields.size());
  return 0;
}

int32_t QueryFieldValues(Session& session, FieldValuesRequest* request) {
  if (!session.sample || session.sample->category.label != FixedText(request->field->Label)) return kConnectorNoData;
  const auto& values = session.sample->category.values;
  std::vector<char*>& texts = session.value_arrays.emplace_back();
  request->ids = AllocateArray<uint32_t>(platform::AllocateTask, values.size());
  for (const FixedValue& value : values) {
    request->ids[texts.size()] = value.id;
    texts.push_back(AllocateText(platform::AllocateTask, value.text));
  }
  request->texts = texts.data();
  request->count = static_cast<int32_t>(texts.size());
  return 0;
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRUpdateFields(FieldUpdateRequestBlock* request) {
  return WithSession(request->session, [&](const Session& session) { return UpdateFields(session, request); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryFieldValues(FieldValuesRequest* request) {
  return WithSession(request->session, [&](Session& session) { return QueryFieldValues(session, request); });
}

}  // namespace zrbond::standin
