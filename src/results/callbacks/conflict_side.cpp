#include "results/callbacks/conflict_side.h"

#include <utility>

#include "connectors/fields/field_definitions.h"
#include "runtime/errors/guard.h"

namespace zrbond {

// Each setter changes nothing when memory runs out, so that the definitions and the layout never disagree.
void ConflictSide::SetFieldList(std::vector<FieldRecord> field_list) {
  FieldLayout layout = MakeFieldLayout(ToFieldDefinitions(definitions_, field_list));
  field_list_ = std::move(field_list);
  layout_ = std::move(layout);
}

void ConflictSide::SetDefinitions(std::span<const LegacyFieldDefinition> definitions) {
  std::vector copy(definitions.begin(), definitions.end());
  FieldLayout layout = MakeFieldLayout(ToFieldDefinitions(copy, field_list_));
  definitions_ = std::move(copy);
  layout_ = std::move(layout);
}

const FieldDescription* ConflictSide::PartnerOf(const FieldDescription& other_field) const {
  const int16_t index = other_field.record().map_link;
  return InRange(index, layout_) ? layout_[index].get() : nullptr;
}

}  // namespace zrbond
