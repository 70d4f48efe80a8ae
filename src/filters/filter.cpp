/*
 * Holds a filter as a list of private condition copies, a logic and a name, and converts it to and
 * from stored tuples. The Create methods and GetCondition hand the host conditions detached from
 * that list; AddCondition copies one in. It refuses duplicates through condition_keys_, a set of
 * text keys built on demand, so code that changes conditions_ must update or reset the set in the
 * same step. Conditions share ownership of the section's field list instead of copying its
 * records.
 */
#include "filters/filter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "connectors/fields/connector_field.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

constexpr size_t kMaxFilterNameBytes = 64;
constexpr char kExtensionSeparator = ';';

// Name may fill its array without a closing zero, so the search for its end is bounded by the
// array size. The view points into the record and must not outlive it.
std::string_view NameOf(const FieldRecord& field) { return {field.Name, strnlen(field.Name, sizeof(field.Name))}; }

// The default operator of a new condition by the field's type; none for a type without operators.
constexpr int32_t kNoDefault = -1;
int32_t DefaultOperator(uint32_t type) {
  switch (type) {
    case kFieldTypeBoolean:
      return kFilterIsTrue;
    case kFieldTypeDate:
      return kFilterDateEquals;
    case kFieldTypeNumber:
      return kFilterNumberEquals;
    case kFieldTypeTime:
      return kFilterTimeEquals;
    case kFieldTypeAttachments:
      return kFilterAttachmentsNotEmpty;
    case kFieldTypeRecurrence:
      return kNoDefault;
    default:
      return kFilterTextEmpty;
  }
}

// Order and repetition do not count.
std::set<std::string_view> ExtensionItems(std::string_view list) {
  std::set<std::string_view> items;
  // The bound includes list.size(), so an empty piece after the last separator counts: "pdf;doc"
  // gives pdf and doc, "pdf;" gives pdf and an empty item, and an empty list gives one empty item.
  // The views point into the caller's text.
  for (size_t at = 0; at <= list.size();) {
    const size_t end = std::min(list.find(kExtensionSeparator, at), list.size());
    items.insert(list.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

// The test of AddCondition: the same field by Name, the same operator and values, extension lists as sets.
[[nodiscard]] Result SameCondition(const CFilterConditionImpl& a, const CFilterConditionImpl& b, bool* same) {
  if (!a.field() || !b.field()) return SE_E_INVALID_OBJECT_STATE;
  *same = false;
  // Equal value counts are settled here, so the loop can index both lists with one i.
  if (NameOf(*a.field()) != NameOf(*b.field()) || a.op() != b.op() || a.values().size() != b.values().size()) {
    return kOk;
  }
  const bool extension_lists = a.op() == kFilterExtensionsInList || a.op() == kFilterExtensionsNotInList;
  for (size_t i = 0; i < a.values().size(); ++i) {
    const bool equal = extension_lists ? ExtensionItems(a.values()[i]) == ExtensionItems(b.values()[i])
                                       : a.values()[i] == b.values()[i];
    if (!equal) return kOk;
  }
  *same = true;
  return kOk;
}

// Equal for two conditions exactly when SameCondition finds them the same. Needs a field.
std::string ConditionKey(const CFilterConditionImpl& condition) {
  std::string key;
  // The length before each part keeps neighbours apart whatever characters they hold: name ab,
  // operator 7 and value x give 2:ab1:71:x.
  const auto add = [&key](std::string_view part) { key.append(std::to_string(part.size())).append(":").append(part); };
  add(NameOf(*condition.field()));
  add(std::to_string(condition.op()));
  const bool extension_lists =
      condition.op() == kFilterExtensionsInList || condition.op() == kFilterExtensionsNotInList;
  for (const std::string& value : condition.values()) {
    if (!extension_lists) {
      add(value);
      continue;
    }
    // The set yields its items sorted and without repeats, so doc;pdf and pdf;doc;pdf make one
    // key. The item count comes first to show where one value ends and the next begins.
    const std::set<std::string_view> items = ExtensionItems(value);
    add(std::to_string(items.size()));
    for (const std::string_view item : items) add(item);
  }
  return key;
}

}  // namespace

Result FilterNameFromHost(const Char* name, std::string* utf8) {
  if (!name || !*name) return SE_E_NULL_POINTER;
  *utf8 = platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(name));
  // The limit counts UTF-8 bytes, not characters: 33 letters of two bytes make 66 and fail. *utf8
  // is already overwritten then, so callers must drop it on failure.
  return utf8->size() > kMaxFilterNameBytes ? SE_E_FILTER_CODE_15328 : kOk;
}

// Both bases start afresh, so the source's parent is not taken over. The field list stays shared,
// and condition_keys_ starts missing until an AddCondition needs it.
CFilterImpl::CFilterImpl(const CFilterImpl& other)
    : IFilter(),
      CRuntimeObject(),
      logic_(other.logic_),
      name_(other.name_),
      fields_(other.fields_),
      resourcer_(other.resourcer_),
      language_(other.language_) {
  for (const auto& condition : other.conditions_)
    conditions_.push_back(std::make_unique<CFilterConditionImpl>(*condition));
}

std::shared_ptr<const FieldRecord> CFilterImpl::SharedField(const FieldRecord& record) const {
  // The aliasing constructor points at one record but keeps the whole list alive, so a condition
  // can outlive this filter. The record has to be an element of *fields_.
  return std::shared_ptr<const FieldRecord>(fields_, &record);
}

Result CFilterImpl::Clone(IFilter** copy) {
  return Guarded([&] {
    if (!copy) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    auto clone = std::make_unique<CFilterImpl>(*this);
    *copy = parent() ? parent()->Adopt(std::move(clone)) : clone.release();
    return kOk;
  });
}

Result CFilterImpl::GetConditionCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *count = static_cast<uint32_t>(conditions_.size());
  return kOk;
}

// The host gets a copy, so edits to it do not reach the filter; to change a condition, remove the
// old one and add the edited copy.
Result CFilterImpl::GetCondition(int32_t index, IFilterCondition** condition) {
  return Guarded([&] {
    if (!condition) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!InRange(index, conditions_)) return SE_E_INDEX_OUT_OF_RANGE;
    *condition = Adopt(std::make_unique<CFilterConditionImpl>(*conditions_[index]));
    return kOk;
  });
}

// The new condition is not yet part of the filter; that takes a call of AddCondition. The record
// must come from fields_, as SharedField requires.
Result CFilterImpl::NewCondition(const FieldRecord& record, uint32_t type, IFilterCondition** condition) {
  if (type == kFieldTypeBinary) return SE_E_FILTER_BAD_TYPE;
  auto created = std::make_unique<CFilterConditionImpl>(SharedField(record), resourcer_);
  const int32_t code = DefaultOperator(type);
  if (code != kNoDefault) RETURN_IF_FAILED(created->SetOperator(static_cast<uint32_t>(code)));
  *condition = Adopt(std::move(created));
  return kOk;
}

// MapCode, ItemNo and Label must all agree with a record of this filter. The condition then refers
// to the filter's own record, not to the one inside the caller's field object.
Result CFilterImpl::CreateCondition(IConnectorField* field, IFilterCondition** condition) {
  return Guarded([&] {
    if (!field || !condition) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!fields_ || fields_->empty()) return SE_E_INVALID_OBJECT_STATE;
    const auto* own = dynamic_cast<CConnectorFieldImpl*>(field);
    if (!own) return SE_E_NOT_FOUND;
    const FieldRecord& wanted = own->Definition();
    const auto match = std::ranges::find_if(*fields_, [&](const FieldRecord& record) {
      return record.MapCode == wanted.MapCode && record.ItemNo == wanted.ItemNo &&
             std::strncmp(record.Label, wanted.Label, sizeof(record.Label)) == 0;
    });
    if (match == fields_->end()) return SE_E_NOT_FOUND;
    uint32_t type = 0;
    RETURN_IF_FAILED(field->GetType(&type));
    return NewCondition(*match, type, condition);
  });
}

Result CFilterImpl::CreateConditionByMapCode(uint32_t map_code, IFilterCondition** condition) {
  return Guarded([&] {
    if (!condition) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!fields_ || fields_->empty()) return SE_E_INVALID_OBJECT_STATE;
    // If several records carry the code, the first in list order is taken.
    const auto match = std::ranges::find_if(
        *fields_, [&](const FieldRecord& record) { return static_cast<uint32_t>(record.MapCode) == map_code; });
    if (match == fields_->end()) return SE_E_NOT_FOUND;
    CConnectorFieldImpl field(*match);
    uint32_t type = 0;
    RETURN_IF_FAILED(field.GetType(&type));
    return NewCondition(*match, type, condition);
  });
}

Result CFilterImpl::AddCondition(IFilterCondition* condition) {
  return Guarded([&] {
    // The cast gives null for a null argument and for another implementation of the interface
    // alike, so both end in SE_E_NULL_POINTER.
    const auto* given = dynamic_cast<CFilterConditionImpl*>(condition);
    if (!given) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    RETURN_IF_FAILED(CheckNewCondition(*given));
    conditions_.push_back(std::make_unique<CFilterConditionImpl>(*given));
    // After the first condition of an empty filter the set is still missing, because
    // CheckNewCondition returns before building it. The second call builds it from the list, and
    // later calls just extend it.
    if (condition_keys_ && given->field()) {
      condition_keys_->insert(ConditionKey(*given));
    } else {
      condition_keys_.reset();
    }
    return kOk;
  });
}

Result CFilterImpl::CheckNewCondition(const CFilterConditionImpl& given) {
  if (conditions_.empty()) return kOk;
  if (!IndexConditions()) {  // a condition without a field fails the comparison, so the order of the list counts
    for (const auto& existing : conditions_) {
      bool same = false;
      RETURN_IF_FAILED(SameCondition(*existing, given, &same));
      if (same) return SE_E_CODE_15383;
    }
    return kOk;
  }
  // Matches the error SameCondition gives for a missing field, and ConditionKey must not run
  // without one.
  if (!given.field()) return SE_E_INVALID_OBJECT_STATE;
  return condition_keys_->contains(ConditionKey(given)) ? SE_E_CODE_15383 : kOk;
}

bool CFilterImpl::IndexConditions() {
  if (condition_keys_) return true;
  // Filled locally and moved over at the end, so the early return leaves no half-built index.
  std::unordered_set<std::string> keys;
  for (const auto& condition : conditions_) {
    if (!condition->field()) return false;
    keys.insert(ConditionKey(*condition));
  }
  condition_keys_ = std::move(keys);
  return true;
}

Result CFilterImpl::GetName(Char* buffer, int32_t* size) {
  return Guarded([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    return CopyNameOut(name_, buffer, size);
  });
}

Result CFilterImpl::SetName(const Char* name) {
  return Guarded([&] {
    if (!name || !*name) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    // Converted into a local string, so a refused name leaves name_ as it was.
    std::string utf8;
    RETURN_IF_FAILED(FilterNameFromHost(name, &utf8));
    name_ = std::move(utf8);
    return kOk;
  });
}

Result CFilterImpl::RemoveCondition(int32_t index) {
  RETURN_IF_FAILED(CheckValid());
  if (!InRange(index, conditions_)) return SE_E_INDEX_OUT_OF_RANGE;
  conditions_.erase(conditions_.begin() + index);
  // The whole set is dropped, not one key: FromUserFilter appends without a duplicate test, so one
  // key can stand for two conditions.
  condition_keys_.reset();
  return kOk;
}

Result CFilterImpl::RemoveMatchingCondition(IFilterCondition* condition) {
  const auto* given = dynamic_cast<CFilterConditionImpl*>(condition);
  if (!given) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  // IsEqual compares whole field records and literal values, which is stricter than the duplicate
  // test of AddCondition: pdf;doc does not match doc;pdf. One call removes the first match and
  // leaves later ones.
  const auto match = std::ranges::find_if(conditions_, [&](const auto& each) { return each->IsEqual(given); });
  if (match == conditions_.end()) return SE_E_NULL_POINTER;
  conditions_.erase(match);
  condition_keys_.reset();
  return kOk;
}

Result CFilterImpl::RemoveAllConditions() {
  RETURN_IF_FAILED(CheckValid());
  conditions_.clear();
  condition_keys_.reset();
  return kOk;
}

Result CFilterImpl::SetLogic(uint32_t logic) {
  RETURN_IF_FAILED(CheckValid());
  logic_ = logic;
  return kOk;
}

Result CFilterImpl::GetLogic(uint32_t* logic) {
  if (!logic) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *logic = logic_;
  return kOk;
}

Result CFilterImpl::ToUserFilter(std::string* text, CZRUserFilterObj* record) const {
  text->clear();
  if (conditions_.empty()) return SE_E_FILTER_CODE_15331;
  const std::string& joiner = resourcer_->Text(logic_ == kFilterLogicAnd ? DisplayRow::kAnd : DisplayRow::kOr);
  for (const auto& condition : conditions_) {
    ConditionTuple tuple;
    // A condition that lacks values fails here; text and record then keep what earlier conditions
    // added.
    RETURN_IF_FAILED(condition->ToUserFilterTuple(&tuple, /*check_count=*/true));
    if (record) {
      UserFilterTuple stored = CreateUserFilterTuple(tuple.field.kind, tuple.field.text, tuple.op.kind, tuple.op.text,
                                                     tuple.value.kind, tuple.value.text);
      // The field is not null at this point, since ToUserFilterTuple fails without one.
      stored.map_code = static_cast<uint32_t>(condition->field()->MapCode);
      record->tuples.push_back(std::move(stored));
    }
    if (!text->empty()) *text += joiner;
    *text += tuple.display_text;
  }
  return kOk;
}

// Adds to the conditions already held, so a plain load needs a new filter. A failing tuple stops
// the loop, and the logic, name and conditions taken over so far remain.
Result CFilterImpl::FromUserFilter(const CZRUserFilterObj& record) {
  logic_ = record.logic == kLogicOr ? kFilterLogicOr : kFilterLogicAnd;
  if (!record.name.empty() && record.name.size() <= kMaxFilterNameBytes) name_ = record.name;
  std::map<std::string_view, const FieldRecord*> by_name;
  if (fields_) {
    // Of fields with equal names the last one wins. The keys are views into *fields_, which
    // outlives the map.
    for (const FieldRecord& field : *fields_) by_name[NameOf(field)] = &field;
  }
  for (const UserFilterTuple& tuple : record.tuples) {
    if (!IsFieldReference(tuple.field.text)) continue;
    const auto found = by_name.find(StripFieldBrackets(tuple.field.text));
    if (found == by_name.end()) continue;  // the field is gone from the section
    auto condition = std::make_unique<CFilterConditionImpl>(SharedField(*found->second), resourcer_);
    RETURN_IF_FAILED(condition->FromUserFilterTuple(tuple));
    conditions_.push_back(std::move(condition));
    // Reset at each append, not after the loop, because a later tuple may fail and return at once.
    condition_keys_.reset();
  }
  return kOk;
}

}  // namespace zrbond
