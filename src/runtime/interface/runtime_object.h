// The tree of objects that a session has handed to the host.
#pragma once

#include <memory>

#include "zrbond/base.h"

namespace zrbond {

// Lets an object find out that the session or parent it depends on is gone, while the host still holds it.
//
// A handed-out object derives from this class, second after its interface, and starts each operation with
// RETURN_IF_FAILED(CheckValid()). The tree owns nothing: its members may be destroyed in any order. Linking and
// unlinking take constant time and never fail.
class CRuntimeObject {
 public:
  CRuntimeObject() = default;
  CRuntimeObject(const CRuntimeObject&) = delete;
  CRuntimeObject& operator=(const CRuntimeObject&) = delete;

  // Leaves the parent and invalidates everything below this object.
  virtual ~CRuntimeObject();

  // kOk while this object and all its ancestors are valid, else SE_E_INVALID_OBJECT_STATE.
  [[nodiscard]] Result CheckValid() const;

  // Registers `child` under this object and returns it. Whoever owned the child still does.
  template <typename Child>
  Child* Adopt(Child* child) {
    AddChild(child);
    static_cast<CRuntimeObject*>(child)->SetParent(this);
    return child;
  }

  // The same for a new object on its way out, which the host will release:
  //   *folder = Adopt(std::make_unique<CFolderImpl>(...));
  template <typename Child, typename Deleter>
  Child* Adopt(std::unique_ptr<Child, Deleter> child) {
    return Adopt(child.release());
  }

  // The two halves of Adopt. A child stands in one list only, and only once.
  void AddChild(CRuntimeObject* child);
  void SetParent(CRuntimeObject* parent) { parent_ = parent; }
  // Null once the parent is gone. A copy that is to stand beside this object is adopted by it.
  CRuntimeObject* parent() const { return parent_; }

  // Does nothing when `child` is not a child of this object.
  void RemoveChild(CRuntimeObject* child);

  // Makes a session's root usable again. The objects that were below it stay invalid.
  void Validate() { valid_ = true; }

  // Invalidates and detaches this object and everything below it.
  void InvalidateTree();

 private:
  void InvalidateChildren();
  void LeaveList();

  CRuntimeObject* parent_ = nullptr;
  bool valid_ = true;

  // The children form a doubly linked list, in the order they were added.
  CRuntimeObject* first_child_ = nullptr;
  CRuntimeObject* last_child_ = nullptr;
  CRuntimeObject* list_owner_ = nullptr;
  CRuntimeObject* previous_sibling_ = nullptr;
  CRuntimeObject* next_sibling_ = nullptr;
};

}  // namespace zrbond
