#include "records/field_layout.h"

#include "platform/bytes.h"
#include "platform/text.h"

namespace zrbond {

FieldKey::FieldKey(std::string_view utf8)
    : upper_case_(platform::UpperCase(utf8)), hash_(std::hash<std::string>()(upper_case_)) {}

FieldKey::FieldKey(std::u16string_view text) : FieldKey(platform::Utf16ToUtf8(text)) {}

FieldDescription::FieldDescription(const FieldDefinition& definition)
    : connector_field_(definition),
      name_(platform::Utf8ToUtf16(FixedText(definition.Name))),
      name_key_(FixedText(definition.Name)),
      label_key_(FixedText(definition.Label)) {}

FieldLayout MakeFieldLayout(std::span<const FieldDefinition> definitions) {
  FieldLayout layout;
  layout.reserve(definitions.size());
  for (const FieldDefinition& definition : definitions) {
    layout.push_back(std::make_shared<const FieldDescription>(definition));
  }
  return layout;
}

}  // namespace zrbond
