// Lookups of a record's fields by Name and by Label and item. A record of many fields gets an index, so that setting
// or finding each of its fields in turn does not walk all of them each time. The first field that fits always wins.
#include <algorithm>
#include <span>
#include <unordered_map>

#include "records/record.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

// Records with no more fields than this are walked: for them the index would cost more than it saves.
constexpr size_t kFieldsWalked = 16;

// Compares the keys that it points to, which live in the fields' descriptions or, for a lookup, with the caller.
struct KeyRef {
  const FieldKey* key;
  bool operator==(const KeyRef& other) const { return *key == *other.key; }
};
struct KeyRefHash {
  size_t operator()(const KeyRef& ref) const { return ref.key->hash(); }
};

struct LabelRef {
  const FieldKey* label;
  int32_t item_no;
  bool operator==(const LabelRef& other) const { return item_no == other.item_no && *label == *other.label; }
};
struct LabelRefHash {
  size_t operator()(const LabelRef& ref) const { return ref.label->hash() ^ static_cast<size_t>(ref.item_no); }
};

}  // namespace

// Each key leads to the first of the indexed fields that has it.
struct CRecordImpl::FieldIndex {
  std::unordered_map<KeyRef, CRecordFieldImpl*, KeyRefHash> by_name;
  std::unordered_map<KeyRef, size_t, KeyRefHash> group_heads;  // by Name, to the field's position
  std::unordered_map<LabelRef, CRecordFieldImpl*, LabelRefHash> by_label;
  size_t indexed = 0;  // the fields from the first that it holds
};

void CRecordImpl::FieldIndexDeleter::operator()(FieldIndex* index) const { delete index; }

const CRecordImpl::FieldIndex* CRecordImpl::Index() const {
  if (!index_ && fields_.size() <= kFieldsWalked) return nullptr;
  if (!index_) index_.reset(new FieldIndex());
  for (; index_->indexed < fields_.size(); ++index_->indexed) {
    CRecordFieldImpl* const field = fields_[index_->indexed].get();
    const FieldDescription& description = field->description();
    index_->by_name.try_emplace({&description.name_key()}, field);
    index_->by_label.try_emplace({&description.label_key(), field->GetItemNo()}, field);
    if (description.IsGroupHead()) index_->group_heads.try_emplace({&description.name_key()}, index_->indexed);
  }
  return index_.get();
}

CRecordFieldImpl* CRecordImpl::FieldByName(const FieldKey& name) const {
  if (const FieldIndex* index = Index()) {
    const auto found = index->by_name.find({&name});
    return found == index->by_name.end() ? nullptr : found->second;
  }
  for (const auto& field : fields_) {
    if (field->description().name_key() == name) return field.get();
  }
  return nullptr;
}

CRecordFieldImpl* CRecordImpl::FieldByLabel(const FieldKey& label, int32_t item_no) const {
  if (const FieldIndex* index = Index()) {
    const auto found = index->by_label.find({&label, item_no});
    return found == index->by_label.end() ? nullptr : found->second;
  }
  for (const auto& field : fields_) {
    if (field->description().label_key() == label && field->GetItemNo() == item_no) return field.get();
  }
  return nullptr;
}

CRecordFieldImpl* CRecordImpl::GroupItem(const FieldKey& head_name, int32_t index) const {
  auto head = fields_.end();
  if (const FieldIndex* field_index = Index()) {
    const auto found = field_index->group_heads.find({&head_name});
    if (found != field_index->group_heads.end()) head = fields_.begin() + found->second;
  } else {
    head = std::find_if(fields_.begin(), fields_.end(), [&](const auto& field) {
      return field->description().name_key() == head_name && field->description().IsGroupHead();
    });
  }
  if (head == fields_.end()) return nullptr;
  const std::span later(head + 1, fields_.end());
  if (!InRange(index, later)) return nullptr;
  CRecordFieldImpl* item = later[index].get();
  return item->description().label_key() == (*head)->description().label_key() ? item : nullptr;
}

}  // namespace zrbond
