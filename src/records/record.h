// A record: its fields, its identifiers and its tags.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "peers/record_interfaces.h"
#include "records/field_layout.h"
#include "records/record_field.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/result_codes.h"

namespace zrbond {

// An ordered list of fields, to each of which it holds a reference. Reference-counted. Fields are only ever appended.
class CRecordImpl : public IPrivRecord {
 public:
  CRecordImpl() = default;
  explicit CRecordImpl(const FieldLayout& layout) { AppendFields(layout); }

  // IRecord; the identifiers are in record_identifiers.cpp.
  [[nodiscard]] Result GetFieldCount(int32_t* count) override;
  [[nodiscard]] Result GetField(int32_t index, IRecordField** field) override;
  [[nodiscard]] Result GetTag(uint32_t* tag) override;
  [[nodiscard]] Result SetTag(uint32_t tag) override;
  [[nodiscard]] Result GetUniqueID(char* buffer, int32_t* length) override;
  [[nodiscard]] Result GetRecordID(char* buffer, int32_t* length) override;
  [[nodiscard]] Result GetFolderID(char* buffer, int32_t* length) override;
  [[nodiscard]] Result SetUniqueID(const char* bytes, int32_t length) override;
  [[nodiscard]] Result SetRecordID(const char* bytes, int32_t length) override;
  [[nodiscard]] Result SetFolderID(const char* bytes, int32_t length) override;
  void Release() override { references_.Release(this); }

  // IPrivRecord
  [[nodiscard]] Result GetFieldAt(int32_t index, IPrivRecordField** field) override;
  [[nodiscard]] Result FindNamedField(const Char* name, IPrivRecordField** field) override;
  [[nodiscard]] Result FindFieldByName(const Char* name, int32_t index, IPrivRecordField** field) override;
  [[nodiscard]] Result SetFieldValueByLabelAndItemNo(const char* label, int32_t item_no, const Char* text,
                                                     uint32_t state, uint32_t attribs_ex) override;
  [[nodiscard]] Result SetNamedFieldValue(const char* name, const Char* text, uint32_t state) override;
  void SetPrivateTag(uint32_t tag) override { private_tag_ = tag; }
  [[nodiscard]] Result GetPrivateTag(uint32_t* tag) override;
  [[nodiscard]] Result GetRepeatField(IPrivRecordField** field) override;
  [[nodiscard]] Result FindRepeatField(IPrivRecordField** field) override;
  void SetFieldsLocked(uint32_t locked) override;
  void SetFlaggedFieldsLocked(uint32_t locked) override;
  uint32_t AddRef() override { return references_.Add(); }
  [[nodiscard]] Result AddLegacyField(const LegacyFieldDefinition* definition) override {
    return AddLegacyFields(definition, 1);
  }

  // Append one field for each definition. For many records, make a FieldLayout once and use AppendFields.
  [[nodiscard]] virtual Result AddLegacyFields(const LegacyFieldDefinition* definitions, int32_t count);
  [[nodiscard]] virtual Result AddFields(const FieldDefinition* definitions, int32_t count);
  // CountFurtherItems for a UTF-8 label.
  [[nodiscard]] virtual Result CountFieldItems(const char* label, int32_t* count);
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CRecordImpl() = default;

  // FieldByLabel with a reference for the caller; else null and SE_E_NOT_FOUND.
  [[nodiscard]] Result FindFieldByLabelAndItemNo(const Char* label, int32_t item_no, IPrivRecordField** field);

  // For the library's own use. Lookups give the first field that fits, or null, and add no reference.

  void AppendFields(const FieldLayout& layout);
  const std::vector<RefPtr<CRecordFieldImpl>>& fields() const { return fields_; }
  CRecordFieldImpl* FieldByName(const FieldKey& name) const;
  CRecordFieldImpl* FieldByLabel(const FieldKey& label, int32_t item_no) const;
  // See IPrivRecord::FindFieldByName.
  CRecordFieldImpl* GroupItem(const FieldKey& head_name, int32_t index) const;
  // How many of the items 2, 3, 4 ... of that label exist, up to the first gap.
  int32_t CountFurtherItems(const FieldKey& label) const;
  CRecordFieldImpl* repeat_field() const { return repeat_field_; }
  CRecordFieldImpl& MakeRepeatField();  // on first use

 private:
  struct FieldIndex;  // record_field_index.cpp
  struct FieldIndexDeleter {
    void operator()(FieldIndex* index) const;
  };
  // The index, brought up to date with the fields; null for a record with few fields, which a walk serves best.
  const FieldIndex* Index() const;

  std::vector<RefPtr<CRecordFieldImpl>> fields_;
  mutable std::unique_ptr<FieldIndex, FieldIndexDeleter> index_;  // made by the first lookup in a large record
  CRecordFieldImpl* repeat_field_ = nullptr;                      // one of `fields_`
  RefCount references_;
  uint32_t tag_ = 0;
  uint32_t private_tag_ = 0;
};

// Ends a lookup for a caller: the field with a new reference, or null and SE_E_NOT_FOUND.
template <typename Interface>
[[nodiscard]] Result FoundFieldOut(CRecordFieldImpl* field, Interface** out) {
  if (!out) return SE_E_NULL_POINTER;
  *out = RefPtr<CRecordFieldImpl>::Share(field).Detach();
  return field ? kOk : SE_E_NOT_FOUND;
}

}  // namespace zrbond
