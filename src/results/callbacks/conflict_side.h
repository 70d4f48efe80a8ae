// One side of a conflict: the connector's fields and its record.
#pragma once

#include <span>
#include <vector>

#include "records/field_layout.h"
#include "records/record.h"

namespace zrbond {

// One of the two connectors of a conflict: its fields as the translator engine described them, and its record.
class ConflictSide {
 public:
  // In either order: the field list restores the names that the definitions have no room for.
  void SetFieldList(std::vector<FieldRecord> field_list);
  void SetDefinitions(std::span<const LegacyFieldDefinition> definitions);
  const FieldLayout& layout() const { return layout_; }

  // The field of this side to which a field of the other side is mapped. Null when that one is not mapped.
  const FieldDescription* PartnerOf(const FieldDescription& other_field) const;

  // Fields of the record. Null without the field, or without a record.
  CRecordFieldImpl* FieldByName(const FieldKey& name) const { return record ? record->FieldByName(name) : nullptr; }
  CRecordFieldImpl* RepeatField() const { return record ? record->repeat_field() : nullptr; }

  Guid connector{};
  RefPtr<CRecordImpl> record;

 private:
  std::vector<FieldRecord> field_list_;
  std::vector<LegacyFieldDefinition> definitions_;
  FieldLayout layout_;
};

}  // namespace zrbond
