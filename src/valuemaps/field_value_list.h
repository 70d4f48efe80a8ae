// The values of a fixed-list field, each with the identifier that its connector gives it.
#pragma once

#include <string>
#include <vector>

#include "zrbond/field_value_list.h"

namespace zrbond {

class IPrivFieldValueList : public IFieldValueList {
 public:
  [[nodiscard]] virtual Result GetValueId(int32_t index, uint32_t* id) = 0;

 protected:
  ~IPrivFieldValueList() = default;
};

class CFieldValueListImpl final : public IPrivFieldValueList {
 public:
  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result GetValue(int32_t index, Char* buffer, int32_t* length) override;
  void Release() override;
  [[nodiscard]] Result GetValueId(int32_t index, uint32_t* id) override;
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CFieldValueListImpl() = default;

  // Appends a copy. SE_E_NULL_POINTER for a null text.
  [[nodiscard]] Result Add(uint32_t id, const Char* text);

  struct Value {
    uint32_t id;
    std::u16string text;
  };
  const std::vector<Value>& values() const { return values_; }

 private:
  [[nodiscard]] Result CheckIndex(int32_t index) const;

  std::vector<Value> values_;
};

}  // namespace zrbond
