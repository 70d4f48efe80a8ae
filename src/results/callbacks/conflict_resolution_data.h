// The data through which a host decides a conflict between two records.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "peers/callback_data.h"
#include "records/record.h"
#include "results/callbacks/conflict_side.h"

namespace zrbond {

// The conflict that the host is being asked about, and the host's decision. A session owns one and uses it for each
// conflict in turn; it has no reference count. The operations on choices are in conflict_choices.cpp.
class CConflictResolutionDataImpl final : public IPrivConfilctResolutionData {
 public:
  // IConflictResolutionData
  [[nodiscard]] Result GetConflictKind(uint32_t* kind) override;
  [[nodiscard]] Result GetUserChoice(uint32_t* section) override;
  [[nodiscard]] Result GetRecord(const Guid* connector, IRecord** record) override;
  [[nodiscard]] Result GetBaseRecord(IRecord** record) override;
  [[nodiscard]] Result GetField(const Guid* connector, const Char* name, IRecordField** field) override;
  [[nodiscard]] Result GetAllowedResolutions(uint32_t* codes, int32_t* count) override;
  [[nodiscard]] Result SetFieldSource(const Char* name, const Guid* connector) override;
  [[nodiscard]] Result SetResolution(uint32_t code, const Guid* connector, uint32_t value) override;
  [[nodiscard]] Result ValidateResolution() override;

  // IPrivConfilctResolutionData
  [[nodiscard]] Result Reset() override;
  [[nodiscard]] Result SetConnectorGuids(const Guid* connector_a, const Guid* connector_b) override;
  [[nodiscard]] Result SetSideData(uint32_t is_a, const void* field_list, uint32_t size) override;
  [[nodiscard]] Result SetFieldDescriptors(const Guid* connector, const LegacyFieldDefinition* definitions,
                                           int32_t count) override;
  [[nodiscard]] Result Prepare(int32_t kind) override;
  [[nodiscard]] Result ChooseField(const char* label, const char* name) override;
  [[nodiscard]] Result GetChoiceCount(int32_t* count) override;
  [[nodiscard]] Result GetChoice(int32_t index, const char** label, IPrivRecordField** field,
                                 uint32_t* from_a) override;
  [[nodiscard]] Result GetBaseRecordRaw(IPrivRecord** record) override;
  [[nodiscard]] Result GetSecondRecord(IPrivRecord** record) override;
  [[nodiscard]] Result GetFirstRecord(IPrivRecord** record) override;
  [[nodiscard]] Result SetUserChoice(uint32_t section) override;
  [[nodiscard]] Result GetResolution(uint32_t* code, uint32_t* value) override;
  int32_t NoChoiceFromSideA() override { return !IsSourceOfAnyChoice(a_); }
  int32_t NoChoiceFromSideB() override { return !IsSourceOfAnyChoice(b_); }

  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CConflictResolutionDataImpl() = default;

 private:
  // Where the merged value of one conflicting field comes from. The fields may be null; they belong to the records,
  // which outlive the choices.
  struct ConflictFieldChoice {
    std::u16string name;  // connector A's; empty for a recurrence that A lacks
    std::string label;
    const ConflictSide* source;
    CRecordFieldImpl* field;
    CRecordFieldImpl* first_field_of_b;
  };

  // Null for another connector.
  const ConflictSide* SideOf(const Guid& connector) const;
  bool HasBaseRecord() const;
  bool RecordTimesDiffer() const;
  // The field of the other side's record that is mapped to the field `name` of `side`, or null.
  CRecordFieldImpl* MappedField(const ConflictSide& side, const FieldKey& name) const;

  void AddChoice(std::string_view label, std::u16string_view name_of_a, CRecordFieldImpl* field_of_a,
                 CRecordFieldImpl* field_of_b);
  bool ChooseIfMapped(std::string_view label, const FieldDescription* description_of_a);
  void ChooseGroupItems(std::string_view label, const FieldDescription& head);
  void TakeEveryFieldFrom(const ConflictSide& side);
  bool IsSourceOfAnyChoice(const ConflictSide& side) const;
  // The field that the merged record would take for a field of A's record. Null when B should give it and cannot.
  CRecordFieldImpl* MergedField(CRecordFieldImpl& field_of_a) const;
  bool CheckMergedValues() const;

  ConflictSide a_;
  ConflictSide b_;
  RefPtr<CRecordImpl> base_record_;
  uint32_t kind_ = 0;
  std::array<uint32_t, kMaxConflictResolutions> allowed_codes_{};
  int32_t allowed_count_ = 0;
  uint32_t resolution_code_ = 0;
  uint32_t resolution_value_ = 0;
  uint32_t user_choice_ = 0;
  std::deque<ConflictFieldChoice> choices_;  // a deque, since the labels are handed out by address
};

}  // namespace zrbond
