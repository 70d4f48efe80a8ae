// One condition of a filter, as handed to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filters/operator_tables.h"
#include "filters/resourcer.h"
#include "filters/user_filter.h"
#include "runtime/interface/runtime_object.h"
#include "tables/table_records.h"
#include "zrbond/filters.h"

namespace zrbond {

// The field records and texts of a filter list. Filters and conditions share them, so that one taken from a list that
// is gone stays sound.
using SharedFieldRecords = std::shared_ptr<const std::vector<FieldRecord>>;
using SharedResourcer = std::shared_ptr<const CResourcer>;

// The parts of a stored tuple that a condition makes.
struct ConditionTuple {
  std::string display_text;  // as a person reads the condition
  UserFilterItem field;
  UserFilterItem op;
  UserFilterItem value;
};

class CFilterConditionImpl final : public IFilterCondition, public CRuntimeObject {
 public:
  CFilterConditionImpl(std::shared_ptr<const FieldRecord> field, SharedResourcer resourcer)
      : field_(std::move(field)), resourcer_(std::move(resourcer)) {}
  // A copy, outside any object tree.
  CFilterConditionImpl(const CFilterConditionImpl& other)
      : IFilterCondition(),
        CRuntimeObject(),
        values_(other.values_),
        operator_(other.operator_),
        field_(other.field_),
        resourcer_(other.resourcer_) {}

  [[nodiscard]] Result Clone(IFilterCondition** copy) override;
  [[nodiscard]] Result GetField(IConnectorField** field) override;
  [[nodiscard]] Result GetAvailableOperators(int32_t* count, uint32_t* codes) override;
  [[nodiscard]] Result SetOperator(uint32_t code) override;
  [[nodiscard]] Result GetOperator(uint32_t* code) override;
  [[nodiscard]] Result SetValues(int32_t count, const Char** values) override;
  [[nodiscard]] Result GetValueCount(uint32_t* count) override;
  [[nodiscard]] Result GetValue(int32_t index, Char* buffer, int32_t* size) override;
  void Release() override { delete this; }

  // Whole field records, operators and values equal.
  bool IsEqual(const CFilterConditionImpl* other) const;
  // The stored form. With `check_count` the number of values must be the operator's.
  [[nodiscard]] Result ToUserFilterTuple(ConditionTuple* tuple, bool check_count) const;
  [[nodiscard]] Result FromUserFilterTuple(const UserFilterTuple& tuple);

  const FieldRecord* field() const { return field_.get(); }
  int32_t op() const { return operator_; }
  const std::vector<std::string>& values() const { return values_; }

 private:
  FieldGroup Group() const;
  [[nodiscard]] Result CheckValues(const std::vector<std::u16string>& values) const;
  std::string ValueFromTuple(std::string_view text, ValueForm form, Result* result) const;

  std::vector<std::string> values_;  // UTF-8
  int32_t operator_ = -1;
  std::shared_ptr<const FieldRecord> field_;
  SharedResourcer resourcer_;
};

}  // namespace zrbond
