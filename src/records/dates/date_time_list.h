// A list of dates and times, as a field's view hands it out.
#pragma once

#include <cstdint>
#include <vector>

#include "records/dates/date_time.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/dates.h"

namespace zrbond {

// Holds one reference to each of its dates. Reference-counted.
class CDateTimeListImpl final : public IDateTimeList {
 public:
  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IDateTime** date) override;
  [[nodiscard]] Result AddNew(IDateTime** date) override;
  [[nodiscard]] Result Remove(int32_t index) override;
  void Release() override { references_.Release(this); }
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CDateTimeListImpl() = default;

  // AddNew for the library's own use: the date belongs to the list.
  CDateTimeImpl& AppendDate() { return *dates_.emplace_back(MakeRef<CDateTimeImpl>()); }

 private:
  [[nodiscard]] Result CheckIndex(int32_t index) const;

  std::vector<RefPtr<CDateTimeImpl>> dates_;
  RefCount references_;
};

}  // namespace zrbond
