#include "results/callbacks/conflict_side.h"

#include <utility>

#include "connectors/fields/field_definitions.h"
#include "runtime/guard.h"

namespace zrbond {

void ConflictSide::SetFieldList(std::vector<FieldRecord> field_list) {
  field_list_ = std::move(field_list);
  MakeLayout();
}

void ConflictSide::SetDefinitions(std::span<const LegacyFieldDefinition> definitions) {
  definitions_.assign(definitions.begin(), definitions.end());
  MakeLayout();
}

void ConflictSide::MakeLayout() { layout_ = MakeFieldLayout(ToFieldDefinitions(definitions_, field_list_)); }

const FieldDescription* ConflictSide::PartnerOf(const FieldDescription& other_field) const {
  const int16_t index = other_field.record().map_link;
  return InRange(index, layout_) ? layout_[index].get() : nullptr;
}

}  // namespace zrbond
