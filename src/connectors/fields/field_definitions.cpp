#include "connectors/fields/field_definitions.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "tables/table_records.h"

namespace zrbond {
namespace {

constexpr size_t kLongestLegacyName = sizeof(LegacyFieldDefinition::Name) - 1;

// The members that all three descriptions have under one name.
template <typename To, typename From>
To WithCommonMembers(const From& from) {
  To to{};
  SetFixedText(to.Label, FixedText(from.Label));
  SetFixedText(to.Name, FixedText(from.Name));
  to.ItemNo = from.ItemNo;
  // A letter above 127 widens with its sign.
  to.Type = static_cast<decltype(to.Type)>(static_cast<int8_t>(from.Type));  // NOLINT(bugprone-signed-char-misuse)
  to.Width = static_cast<decltype(to.Width)>(from.Width);
  to.Delimit = from.Delimit;
  to.MapCode = from.MapCode;
  to.Attribs = from.Attribs;
  return to;
}

template <typename To, typename From>
To WithCommonMembersAndTexts(const From& from) {
  To to = WithCommonMembers<To>(from);
  SetFixedText(to.Prefix, FixedText(from.Prefix));
  SetFixedText(to.TypeDescription, FixedText(from.TypeDescription));
  return to;
}

template <typename To, typename From>
To ConvertDefinition(const From& from) {
  To to = WithCommonMembersAndTexts<To>(from);
  to.associated_index = from.associated_index;
  to.third_link = from.third_link;
  to.next = from.next;
  to.previous = from.previous;
  to.mapped_index = from.mapped_index;
  return to;
}

FieldDefinition UnlinkedDefinitionOf(const FieldRecord& field) {
  auto definition = WithCommonMembersAndTexts<FieldDefinition>(field);
  definition.associated_index = field.associated_field;
  definition.third_link = kNoFieldIndex;
  definition.next = kNoFieldIndex;
  definition.previous = kNoFieldIndex;
  definition.mapped_index = field.map_link;
  return definition;
}

template <typename Field>
std::pair<std::string_view, int> LabelAndItem(const Field& field) {
  return {FixedText(field.Label), +field.ItemNo};
}

void LinkInLabelOrder(std::vector<FieldDefinition>& definitions) {
  std::vector<size_t> order(definitions.size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](size_t position) { return std::pair(LabelAndItem(definitions[position]), position); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  for (size_t i = 1; i < order.size(); ++i) {
    definitions[order[i - 1]].next = static_cast<int16_t>(order[i]);
    definitions[order[i]].previous = static_cast<int16_t>(order[i - 1]);
  }
}

// The first field of each label and item, made when a cut name first needs it.
class FieldsByLabel {
 public:
  explicit FieldsByLabel(std::span<const FieldRecord> fields) : fields_(fields) {}

  const FieldRecord* Find(const std::pair<std::string_view, int>& label_and_item) {
    if (!made_) {
      for (const FieldRecord& field : fields_) firsts_.try_emplace(LabelAndItem(field), &field);
      made_ = true;
    }
    const auto found = firsts_.find(label_and_item);
    return found == firsts_.end() ? nullptr : found->second;
  }

 private:
  std::span<const FieldRecord> fields_;
  std::map<std::pair<std::string_view, int>, const FieldRecord*> firsts_;
  bool made_ = false;
};

void RestoreCutName(FieldsByLabel& fields, FieldDefinition* definition) {
  if (FixedText(definition->Name).size() != kLongestLegacyName) return;
  if (const FieldRecord* match = fields.Find(LabelAndItem(*definition))) {
    SetFixedText(definition->Name, FixedText(match->Name));
  }
}

}  // namespace

std::vector<FieldDefinition> MakeFieldDefinitions(std::span<const FieldRecord> fields) {
  std::vector<FieldDefinition> definitions(fields.size());
  std::transform(fields.begin(), fields.end(), definitions.begin(), UnlinkedDefinitionOf);
  LinkInLabelOrder(definitions);
  return definitions;
}

FieldRecord ToFieldRecord(const FieldDefinition& definition) {
  auto record = WithCommonMembers<FieldRecord>(definition);
  record.associated_field = definition.associated_index;
  record.map_link = definition.mapped_index;
  return record;
}

FieldDefinition ToFieldDefinition(const LegacyFieldDefinition& legacy) {
  return ConvertDefinition<FieldDefinition>(legacy);
}

LegacyFieldDefinition ToLegacyFieldDefinition(const FieldDefinition& definition) {
  auto legacy = ConvertDefinition<LegacyFieldDefinition>(definition);
  // A cut Name is known by its length, so it is cut by bytes, even inside a character.
  FixedText(definition.Name).copy(legacy.Name, kLongestLegacyName);
  return legacy;
}

std::vector<FieldDefinition> ToFieldDefinitions(std::span<const LegacyFieldDefinition> legacy,
                                                std::span<const FieldRecord> fields) {
  std::vector<FieldDefinition> definitions(legacy.size());
  std::transform(legacy.begin(), legacy.end(), definitions.begin(), ToFieldDefinition);
  FieldsByLabel by_label(fields);
  for (FieldDefinition& definition : definitions) RestoreCutName(by_label, &definition);
  return definitions;
}

}  // namespace zrbond
