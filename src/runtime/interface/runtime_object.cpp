#include "runtime/interface/runtime_object.h"

#include "zrbond/result_codes.h"

namespace zrbond {

CRuntimeObject::~CRuntimeObject() {
  LeaveList();
  InvalidateChildren();
}

Result CRuntimeObject::CheckValid() const {
  for (const CRuntimeObject* object = this; object; object = object->parent_) {
    if (!object->valid_) return SE_E_INVALID_OBJECT_STATE;
  }
  return kOk;
}

void CRuntimeObject::AddChild(CRuntimeObject* child) {
  if (child->list_owner_ == this) return;
  child->LeaveList();
  child->list_owner_ = this;
  child->previous_sibling_ = last_child_;
  (last_child_ ? last_child_->next_sibling_ : first_child_) = child;
  last_child_ = child;
}

void CRuntimeObject::RemoveChild(CRuntimeObject* child) {
  if (child->list_owner_ != this) return;
  CRuntimeObject* const previous = child->previous_sibling_;
  CRuntimeObject* const next = child->next_sibling_;
  (previous ? previous->next_sibling_ : first_child_) = next;
  (next ? next->previous_sibling_ : last_child_) = previous;
  child->list_owner_ = nullptr;
  child->previous_sibling_ = nullptr;
  child->next_sibling_ = nullptr;
  // Nothing would tell the child any more when this object goes.
  if (child->parent_ == this) child->parent_ = nullptr;
}

void CRuntimeObject::InvalidateTree() {
  InvalidateChildren();
  LeaveList();
  parent_ = nullptr;
  valid_ = false;
}

void CRuntimeObject::InvalidateChildren() {
  while (first_child_) first_child_->InvalidateTree();
}

void CRuntimeObject::LeaveList() {
  if (list_owner_) list_owner_->RemoveChild(this);
}

}  // namespace zrbond
