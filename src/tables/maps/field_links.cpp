#include "tables/maps/field_links.h"

namespace zrbond {

std::optional<size_t> FindFieldByCode(const FieldList& list, int32_t code) {
  return FindField(list, [code](const FieldRecord& field) { return field.MapCode == code; });
}

FieldGroup GroupAt(const FieldList& list, size_t head) {
  size_t end = head + 1;
  while (end < list.fields.size() && !IsGroupHead(list.fields[end])) ++end;
  return {head, end};
}

std::vector<FieldGroup> GroupsOf(const FieldList& list) {
  std::vector<FieldGroup> groups;
  for (size_t index = 0; index < list.fields.size(); ++index) {
    if (IsGroupHead(list.fields[index])) groups.push_back(GroupAt(list, index));
  }
  return groups;
}

bool ListPair::Link(size_t x_index, size_t y_index) const {
  if (IsLinked(x.fields[x_index]) || IsLinked(y.fields[y_index])) return false;
  x.fields[x_index].map_link = static_cast<int16_t>(y_index);
  y.fields[y_index].map_link = static_cast<int16_t>(x_index);
  return true;
}

bool ListPair::LinkToCode(size_t x_index, int32_t y_code) const {
  const auto y_index = FindFieldByCode(y, y_code);
  return y_index && Link(x_index, *y_index);
}

bool ListPair::LinkCodes(int32_t x_code, int32_t y_code) const {
  const auto x_index = FindFieldByCode(x, x_code);
  return x_index && LinkToCode(*x_index, y_code);
}

void ListPair::LinkSameCodes(std::initializer_list<int32_t> codes) const {
  for (const int32_t code : codes) LinkCodes(code, code);
}

void ListPair::Unlink(size_t x_index) const {
  FieldRecord& field = x.fields[x_index];
  if (!IsLinked(field)) return;
  y.fields[field.map_link].map_link = kNoMapLink;
  field.map_link = kNoMapLink;
}

}  // namespace zrbond
