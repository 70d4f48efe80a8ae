#include "results/callbacks/confirmation_data.h"

#include <algorithm>

#include "connectors/fields/field_definitions.h"
#include "platform/return_if.h"
#include "records/confirmation_record.h"
#include "results/callbacks/peer_field_list.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

void AppendEmptyRecords(const FieldLayout& layout, int32_t kind, int32_t count, CRecordListImpl& list) {
  for (int32_t made = 0; made < count; ++made) {
    IgnoreFailure(list.AppendRecord(layout).SetTag(kind), "a record takes any tag");
  }
}

}  // namespace

CConfirmationDataImpl::Batch* CConfirmationDataImpl::ConnectorConfirmationData::BatchOf(int32_t kind) {
  return kind >= kConfirmAdded && kind <= kConfirmDeleted ? &batches[kind - kConfirmAdded] : nullptr;
}

CConfirmationDataImpl::ConnectorConfirmationData* CConfirmationDataImpl::Find(const Guid& connector) {
  for (ConnectorConfirmationData& entry : entries_) {
    if (entry.connector == connector) return &entry;
  }
  return nullptr;
}

CConfirmationDataImpl::ConnectorConfirmationData& CConfirmationDataImpl::FindOrAdd(const Guid& connector) {
  if (ConnectorConfirmationData* entry = Find(connector)) return *entry;
  ConnectorConfirmationData& entry = entries_.emplace_back();
  entry.connector = connector;
  return entry;
}

Result CConfirmationDataImpl::FindBatch(const Guid& connector, int32_t kind, Batch** batch) {
  ConnectorConfirmationData* entry = Find(connector);
  if (!entry) return SE_E_NOT_FOUND;
  *batch = entry->BatchOf(kind);
  return *batch ? kOk : SE_E_INVALID_KIND;
}

// ---- For the host ----

Result CConfirmationDataImpl::GetRecordCount(const Guid* connector, int32_t kind, int32_t* count) {
  if (!connector || !count) return SE_E_NULL_POINTER;
  Batch* batch = nullptr;
  RETURN_IF_FAILED(FindBatch(*connector, kind, &batch));
  return ValueOut(batch->count, count);
}

Result CConfirmationDataImpl::GetRecord(const Guid* connector, int32_t index, int32_t kind, IRecord** paired,
                                        IConfirmationRecord** record) {
  if (!connector || !record) return SE_E_NULL_POINTER;
  Batch* batch = nullptr;
  RETURN_IF_FAILED(FindBatch(*connector, kind, &batch));

  Owned<IConfirmationRecord> found;  // goes out only when all is well
  RETURN_IF_FAILED(batch->records.GetConfirmationRecord(index, Out(found)));
  if (paired) {
    *paired = nullptr;
    if (kind == kConfirmChanged) RETURN_IF_FAILED(batch->paired.GetRecord(index, paired));
  }
  *record = found.release();
  return kOk;
}

Result CConfirmationDataImpl::GetAnswer(int32_t* section) { return ValueOut(answer_, section); }

// ---- For the translator engine and the session ----

Result CConfirmationDataImpl::Clear() {
  entries_.clear();
  return kOk;
}

Result CConfirmationDataImpl::SetFieldTable(const Guid* connector, const void* field_list, uint32_t size) {
  if (!connector || (!field_list && size > 0)) return SE_E_NULL_POINTER;
  return Guarded([&] {
    FindOrAdd(*connector).field_table = ReadPeerFieldList(field_list, size);
    return kOk;
  });
}

Result CConfirmationDataImpl::SetFieldDefinitions(const Guid* connector, const LegacyFieldDefinition* definitions,
                                                  int32_t count) {
  const auto given = PeerArray(definitions, count);
  if (!connector || !given) return SE_E_NULL_POINTER;
  return Guarded([&] {
    ConnectorConfirmationData& entry = FindOrAdd(*connector);
    entry.layout = MakeFieldLayout(ToFieldDefinitions(*given, entry.field_table));
    return kOk;
  });
}

Result CConfirmationDataImpl::AddRecords(const Guid* connector, int32_t kind, int32_t count) {
  if (!connector) return SE_E_NULL_POINTER;
  return Guarded([&] {
    ConnectorConfirmationData& entry = FindOrAdd(*connector);
    Batch* batch = entry.BatchOf(kind);
    if (!batch) return kOk;

    *batch = Batch{.count = std::max(count, 0)};
    AppendEmptyRecords(entry.layout, kind, count, batch->records);
    if (kind == kConfirmChanged) AppendEmptyRecords(entry.layout, kind, count, batch->paired);
    return kOk;
  });
}

Result CConfirmationDataImpl::GetConfirmationRecord(const Guid* connector, int32_t index, int32_t kind,
                                                    IPrivRecord** paired, IPrivRecord** record) {
  if (!record) return SE_E_NULL_POINTER;
  IRecord* public_paired = nullptr;
  IConfirmationRecord* public_record = nullptr;
  RETURN_IF_FAILED(GetRecord(connector, index, kind, paired ? &public_paired : nullptr, &public_record));
  if (paired) *paired = static_cast<CRecordImpl*>(public_paired);
  *record = static_cast<CConfirmationRecordImpl*>(public_record);
  return kOk;
}

Result CConfirmationDataImpl::SetAnswer(int32_t section) {
  answer_ = section;
  return kOk;
}

}  // namespace zrbond
