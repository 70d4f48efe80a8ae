// A list of records, of plain ones or of confirmation records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "peers/record_interfaces.h"
#include "records/field_layout.h"
#include "records/record.h"
#include "zrbond/confirmation.h"

namespace zrbond {

// Holds one reference to each of its records. It has no count of its own: Release destroys it.
class CRecordListImpl final : public IPrivRecordList {
 public:
  enum class Holds { kPlainRecords, kConfirmationRecords };

  // A list for the library or the translator engine to fill. It refuses AddNewRecord.
  CRecordListImpl() = default;
  explicit CRecordListImpl(Holds holds) : holds_(holds) {}
  // A list of plain records, whose AddNewRecord gives each record these fields. The definitions are copied.
  explicit CRecordListImpl(std::span<const FieldDefinition> definitions) : layout_(MakeFieldLayout(definitions)) {}

  // IRecordList
  [[nodiscard]] Result AddNewRecord(IRecord** record) override;
  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result GetRecord(int32_t index, IRecord** record) override;
  void Release() override { delete this; }

  // IPrivRecordList
  [[nodiscard]] Result AddRecordFromDefinitions(IPrivRecord** record, const FieldDefinition* definitions,
                                                int32_t count) override;
  [[nodiscard]] Result AddRecordFromLegacy(IPrivRecord** record, const LegacyFieldDefinition* definitions,
                                           int32_t count) override;

  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CRecordListImpl() = default;

  // GetRecord for a confirmation record. A plain record gives null, and succeeds.
  [[nodiscard]] Result GetConfirmationRecord(int32_t index, IConfirmationRecord** record);

  // The adders' way for the library's own use. The record belongs to the list.
  CRecordImpl& AppendRecord(const FieldLayout& layout);
  const FieldLayout& layout() const { return layout_; }

 private:
  const FieldLayout& LayoutFor(std::span<const FieldDefinition> definitions);

  Holds holds_ = Holds::kPlainRecords;
  FieldLayout layout_;
  std::vector<RefPtr<CRecordImpl>> records_;

  // The translator engine passes its definitions anew with each record. Remembering them lets the records share them.
  std::vector<FieldDefinition> last_definitions_;
  FieldLayout last_layout_;
};

}  // namespace zrbond
