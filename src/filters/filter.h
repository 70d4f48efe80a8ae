// A named set of conditions on the fields of one section, as handed to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "filters/filter_condition.h"
#include "filters/user_filter.h"
#include "runtime/interface/runtime_object.h"
#include "zrbond/filters.h"

namespace zrbond {

class CFilterImpl final : public IFilter, public CRuntimeObject {
 public:
  CFilterImpl(SharedResourcer resourcer, SharedFieldRecords fields)
      : fields_(std::move(fields)), resourcer_(std::move(resourcer)), language_(resourcer_->GetLanguageId()) {}
  // A copy with copies of the conditions, outside any object tree.
  CFilterImpl(const CFilterImpl& other);
  ~CFilterImpl() override = default;

  [[nodiscard]] Result Clone(IFilter** copy) override;
  [[nodiscard]] Result GetConditionCount(uint32_t* count) override;
  [[nodiscard]] Result GetCondition(int32_t index, IFilterCondition** condition) override;
  [[nodiscard]] Result CreateCondition(IConnectorField* field, IFilterCondition** condition) override;
  [[nodiscard]] Result CreateConditionByMapCode(uint32_t map_code, IFilterCondition** condition) override;
  [[nodiscard]] Result AddCondition(IFilterCondition* condition) override;
  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result SetName(const Char* name) override;
  [[nodiscard]] Result RemoveCondition(int32_t index) override;
  [[nodiscard]] Result RemoveMatchingCondition(IFilterCondition* condition) override;
  [[nodiscard]] Result RemoveAllConditions() override;
  [[nodiscard]] Result SetLogic(uint32_t logic) override;
  [[nodiscard]] Result GetLogic(uint32_t* logic) override;
  void Release() override { delete this; }

  // The stored form. `text` receives the conditions as a person reads them; with `record`, its tuples are added there.
  [[nodiscard]] Result ToUserFilter(std::string* text, CZRUserFilterObj* record) const;
  [[nodiscard]] Result FromUserFilter(const CZRUserFilterObj& record);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  uint32_t logic() const { return logic_; }

 private:
  [[nodiscard]] Result NewCondition(const FieldRecord& record, uint32_t type, IFilterCondition** condition);
  std::shared_ptr<const FieldRecord> SharedField(const FieldRecord& record) const;
  // SE_E_CODE_15383 when the filter has the same condition already.
  [[nodiscard]] Result CheckNewCondition(const CFilterConditionImpl& given);
  // Makes `condition_keys_` when it is missing. False, leaving it missing, when a condition has no field.
  bool IndexConditions();

  std::vector<std::unique_ptr<CFilterConditionImpl>> conditions_;
  // A key of each condition, so that AddCondition need not compare with every one. Missing until the first
  // AddCondition after any other change.
  std::optional<std::unordered_set<std::string>> condition_keys_;
  uint32_t logic_ = kFilterLogicAnd;
  std::string name_;  // UTF-8
  SharedFieldRecords fields_;
  SharedResourcer resourcer_;
  uint16_t language_;
};

// A filter's name as UTF-8: SE_E_NULL_POINTER for a missing or empty one, SE_E_FILTER_CODE_15328 for one of more than
// 64 bytes.
[[nodiscard]] Result FilterNameFromHost(const Char* name, std::string* utf8);

}  // namespace zrbond
