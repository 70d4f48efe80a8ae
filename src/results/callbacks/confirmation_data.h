// The changes of a run that wait for the host's confirmation, by connector and kind.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "peers/callback_data.h"
#include "records/field_layout.h"
#include "records/record_list.h"

namespace zrbond {

// The changes that wait for the host's confirmation. A session owns one; it has no reference count.
class CConfirmationDataImpl final : public IPrivConfirmationData {
 public:
  // IConfirmationData
  [[nodiscard]] Result GetRecordCount(const Guid* connector, int32_t kind, int32_t* count) override;
  [[nodiscard]] Result GetRecord(const Guid* connector, int32_t index, int32_t kind, IRecord** paired,
                                 IConfirmationRecord** record) override;
  [[nodiscard]] Result GetAnswer(int32_t* section) override;

  // IPrivConfirmationData
  [[nodiscard]] Result Clear() override;
  [[nodiscard]] Result AddRecords(const Guid* connector, int32_t kind, int32_t count) override;
  [[nodiscard]] Result SetFieldTable(const Guid* connector, const void* field_list, uint32_t size) override;
  [[nodiscard]] Result SetFieldDefinitions(const Guid* connector, const LegacyFieldDefinition* definitions,
                                           int32_t count) override;
  [[nodiscard]] Result Unsupported(uint32_t) override { return E_NOTIMPL; }
  [[nodiscard]] Result GetConfirmationRecord(const Guid* connector, int32_t index, int32_t kind, IPrivRecord** paired,
                                             IPrivRecord** record) override;
  [[nodiscard]] Result SetAnswer(int32_t section) override;

  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CConfirmationDataImpl() = default;

 private:
  // The records of one connector and kind.
  struct Batch {
    int32_t count = 0;  // as asked for; the lists are shorter when memory ran out
    CRecordListImpl records{CRecordListImpl::Holds::kConfirmationRecords};
    CRecordListImpl paired;  // for kConfirmChanged only
  };

  struct ConnectorConfirmationData {
    // Null for a number that is no kind.
    Batch* BatchOf(int32_t kind);

    Guid connector;
    std::vector<FieldRecord> field_table;
    FieldLayout layout;
    std::array<Batch, kConfirmDeleted - kConfirmAdded + 1> batches;
  };

  ConnectorConfirmationData* Find(const Guid& connector);
  ConnectorConfirmationData& FindOrAdd(const Guid& connector);
  [[nodiscard]] Result FindBatch(const Guid& connector, int32_t kind, Batch** batch);

  std::deque<ConnectorConfirmationData> entries_;
  int32_t answer_ = -1;
};

}  // namespace zrbond
