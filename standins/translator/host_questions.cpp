#include "translator/host_questions.h"

#include <string>
#include <vector>

#include "peers/callback_data.h"
#include "platform/guid.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "tables/whole_records.h"
#include "zrbond/owned.h"
#include "zrbond/result_codes.h"
#include "zrbond/sync_callback.h"

namespace zrbond::standin {
namespace {

ISyncCallback* LastCallbackWith(const SyncCallbackList* list, uint32_t flag) {
  if (!list || !list->callbacks) return nullptr;
  for (int32_t i = list->count - 1; i >= 0; --i) {
    ISyncCallback* callback = list->callbacks[i];
    uint32_t flags = 0;
    if (callback && Succeeded(callback->GetFlags(&flags)) && (flags & flag)) return callback;
  }
  return nullptr;
}

Guid GuidOf(const PairSide& side) { return platform::ParseGuid(side.class_text()).value_or(Guid{}); }

// The legacy definitions of a side, each mapped to the carried field of the other side.
std::vector<LegacyFieldDefinition> DefinitionsOf(const PairLayout& layout, bool of_main) {
  const PairSide& side = of_main ? layout.main : layout.partner;
  std::vector<LegacyFieldDefinition> definitions;
  for (size_t i = 0; i < side.fields.fields.size(); ++i) {
    const FieldRecord& field = side.fields.fields[i];
    LegacyFieldDefinition definition{.ItemNo = field.ItemNo,
                                     .Type = static_cast<char>(field.Type),
                                     .MapCode = field.MapCode,
                                     .Attribs = field.Attribs,
                                     .mapped_index = -1};
    SetFixedText(definition.Label, FixedText(field.Label));
    SetFixedText(definition.Name, FixedText(field.Name));
    for (const CarriedField& carried : layout.carried) {
      if ((of_main ? carried.main : carried.partner) == i) {
        definition.mapped_index = static_cast<int16_t>(of_main ? carried.partner : carried.main);
      }
    }
    definitions.push_back(definition);
  }
  return definitions;
}

void Fill(IPrivRecord* record, const PairSide& side, const FieldValues& values, uint32_t tag) {
  if (!record) return;
  for (size_t i = 0; i < values.size() && i < side.fields.fields.size(); ++i) {
    const std::string name(FixedText(side.fields.fields[i].Name));
    IgnoreFailure(
        record->SetNamedFieldValue(name.c_str(), platform::Utf8ToUtf16(values[i]).c_str(), kFieldStateUnchanged),
        "the host is shown what the data takes");
  }
  IgnoreFailure(record->SetTag(tag), "the host is shown what the data takes");
}

template <typename Get>
Owned<IPrivRecord> RecordFrom(Get&& get) {
  IPrivRecord* record = nullptr;
  IgnoreFailure(get(&record), "no record is an empty owner");
  return Owned<IPrivRecord>(record);
}

void DescribeSides(IPrivConfilctResolutionData& data, const PairLayout& layout) {
  const Guid main = GuidOf(layout.main);
  const Guid partner = GuidOf(layout.partner);
  IgnoreFailure(data.SetConnectorGuids(&main, &partner), "the host is shown what the data takes");
  const Bytes main_fields = RecordBytes(layout.main.fields);
  const Bytes partner_fields = RecordBytes(layout.partner.fields);
  IgnoreFailure(data.SetSideData(1, main_fields.data(), static_cast<uint32_t>(main_fields.size())),
                "the host is shown what the data takes");
  IgnoreFailure(data.SetSideData(0, partner_fields.data(), static_cast<uint32_t>(partner_fields.size())),
                "the host is shown what the data takes");
  const auto main_definitions = DefinitionsOf(layout, true);
  const auto partner_definitions = DefinitionsOf(layout, false);
  IgnoreFailure(data.SetFieldDescriptors(&main, main_definitions.data(), static_cast<int32_t>(main_definitions.size())),
                "the host is shown what the data takes");
  IgnoreFailure(
      data.SetFieldDescriptors(&partner, partner_definitions.data(), static_cast<int32_t>(partner_definitions.size())),
      "the host is shown what the data takes");
}

// Fills the data with one conflict and reads back what the host decided.
HostAnswer AskAboutConflict(ISyncCallback& callback, IPrivConfilctResolutionData& data, const PairLayout& layout,
                            PlannedPair& pair, IFieldValueMatch* maps) {
  IgnoreFailure(data.Prepare(static_cast<int32_t>(*pair.conflict)), "the host is shown what the data takes");
  if (pair.main.values)
    Fill(RecordFrom([&](IPrivRecord** r) { return data.GetFirstRecord(r); }).get(), layout.main, *pair.main.values,
         kRecordTagChanged);
  if (pair.partner.values)
    Fill(RecordFrom([&](IPrivRecord** r) { return data.GetSecondRecord(r); }).get(), layout.partner,
         *pair.partner.values, kRecordTagChanged);
  if (pair.base) {
    Fill(RecordFrom([&](IPrivRecord** r) { return data.GetBaseRecordRaw(r); }).get(), layout.main, pair.base->main,
         kRecordTagNone);
  }
  for (const CarriedField& field : pair.conflicting) {
    const FieldRecord& main_field = layout.main.fields.fields[field.main];
    IgnoreFailure(data.ChooseField(std::string(FixedText(main_field.Label)).c_str(),
                                   std::string(FixedText(main_field.Name)).c_str()),
                  "the host is shown what the data takes");
  }
  if (callback.OnConflict(&data) == SE_E_CANCELLED) return HostAnswer::kCancel;

  uint32_t code = kResolutionIgnore;
  uint32_t value = 0;
  IgnoreFailure(data.GetResolution(&code, &value), "no answer leaves the conflict ignored");
  if (code == kResolutionByField && pair.conflict != kConflictChangedAndDeleted) {
    std::vector<bool> from_main(pair.conflicting.size(), false);
    int32_t count = 0;
    IgnoreFailure(data.GetChoiceCount(&count), "a host that names no choices gets the default ones");
    for (int32_t i = 0; i < count; ++i) {
      const char* label = nullptr;
      IPrivRecordField* field = nullptr;
      uint32_t from_a = 0;
      if (Failed(data.GetChoice(i, &label, &field, &from_a)) || !label) continue;
      if (field) field->Release();
      for (size_t j = 0; j < pair.conflicting.size(); ++j) {
        if (FixedText(layout.main.fields.fields[pair.conflicting[j].main].Label) == label) from_main[j] = from_a != 0;
      }
    }
    ApplyFieldChoices(layout, pair, from_main, maps);
    pair.resolution = kResolutionByField;
  } else if (code == kResolutionByRecord && pair.conflict == kConflictChangedAndDeleted) {
    ApplyRecordChoice(layout, pair, value == kKeepChangedRecord, maps);
    pair.resolution = kResolutionByRecord;
  } else {
    KeepAsBefore(pair);
    pair.resolution = static_cast<ConflictResolution>(code);
  }
  return HostAnswer::kGoOn;
}

struct PendingChange {
  PlannedPair* pair;
  bool to_main;
};

}  // namespace

HostAnswer ReportProgress(const SyncCallbackList* callbacks, uint32_t section, uint32_t done, uint32_t total) {
  if (!callbacks || !callbacks->callbacks) return HostAnswer::kGoOn;
  for (int32_t i = 0; i < callbacks->count; ++i) {
    ISyncCallback* callback = callbacks->callbacks[i];
    uint32_t flags = 0;
    if (!callback || Failed(callback->GetFlags(&flags)) || !(flags & kCallbackProgress)) continue;
    if (callback->OnProgress(section, done, total) == SE_E_CANCELLED) return HostAnswer::kCancel;
  }
  return HostAnswer::kGoOn;
}

HostAnswer ResolveConflicts(const SyncCallbackList* callbacks, const PairLayout& layout, PairPlan& plan,
                            IFieldValueMatch* maps) {
  ISyncCallback* callback = LastCallbackWith(callbacks, kCallbackConflicts);
  auto* data = callbacks ? reinterpret_cast<IPrivConfilctResolutionData*>(callbacks->conflict) : nullptr;
  bool described = false;
  for (PlannedPair& pair : plan.pairs) {
    if (!pair.conflict) continue;
    if (!callback || !data) {
      KeepAsBefore(pair);
      continue;
    }
    if (!std::exchange(described, true)) DescribeSides(*data, layout);
    if (AskAboutConflict(*callback, *data, layout, pair, maps) == HostAnswer::kCancel) return HostAnswer::kCancel;
  }
  return HostAnswer::kGoOn;
}

HostAnswer ConfirmChanges(const SyncCallbackList* callbacks, const PairLayout& layout, PairPlan& plan) {
  ISyncCallback* callback = LastCallbackWith(callbacks, kCallbackConfirmations);
  auto* data = callbacks ? reinterpret_cast<IPrivConfirmationData*>(callbacks->confirmation) : nullptr;
  if (!callback || !data) return HostAnswer::kGoOn;

  IgnoreFailure(data->Clear(), "the host is shown what the data takes");
  constexpr ConfirmationKind kKinds[] = {kConfirmAdded, kConfirmChanged, kConfirmDeleted};
  const auto kind_of = [](Change change) {
    return change == Change::kAdded ? kConfirmAdded : change == Change::kChanged ? kConfirmChanged : kConfirmDeleted;
  };
  std::vector<PendingChange> pending[2][3];  // by side (main first) and kind
  for (PlannedPair& pair : plan.pairs) {
    if (pair.kept_as_before) continue;
    for (const bool to_main : {true, false}) {
      const Change change = (to_main ? pair.main : pair.partner).change;
      if (change != Change::kNone) pending[to_main ? 0 : 1][kind_of(change) - 1].push_back({&pair, to_main});
    }
  }
  for (const bool to_main : {true, false}) {
    const PairSide& side = to_main ? layout.main : layout.partner;
    const Guid guid = GuidOf(side);
    const Bytes fields = RecordBytes(side.fields);
    const auto definitions = DefinitionsOf(layout, to_main);
    IgnoreFailure(data->SetFieldTable(&guid, fields.data(), static_cast<uint32_t>(fields.size())),
                  "the host is shown what the data takes");
    IgnoreFailure(data->SetFieldDefinitions(&guid, definitions.data(), static_cast<int32_t>(definitions.size())),
                  "the host is shown what the data takes");
    for (const ConfirmationKind kind : kKinds) {
      const auto& changes = pending[to_main ? 0 : 1][kind - 1];
      IgnoreFailure(data->AddRecords(&guid, kind, static_cast<int32_t>(changes.size())),
                    "the host is shown what the data takes");
      for (size_t i = 0; i < changes.size(); ++i) {
        const PlannedPair& pair = *changes[i].pair;
        IPrivRecord* paired = nullptr;
        IPrivRecord* record = nullptr;
        IgnoreFailure(data->GetConfirmationRecord(&guid, static_cast<int32_t>(i), kind, &paired, &record),
                      "without its records the change is shown empty");
        const SideState& state = to_main ? pair.main : pair.partner;
        const FieldValues& before = to_main ? pair.main_before : pair.partner_before;
        Fill(record, side, kind == kConfirmDeleted ? before : *state.values, kind);
        if (paired) Fill(paired, side, before, kind);
        Owned<IPrivRecord> release_record(record);
        Owned<IPrivRecord> release_paired(paired);
      }
    }
  }
  if (callback->OnConfirm(data) == SE_E_CANCELLED) return HostAnswer::kCancel;

  for (const bool to_main : {true, false}) {
    const Guid guid = GuidOf(to_main ? layout.main : layout.partner);
    for (const ConfirmationKind kind : kKinds) {
      const auto& changes = pending[to_main ? 0 : 1][kind - 1];
      for (size_t i = 0; i < changes.size(); ++i) {
        IConfirmationRecord* record = nullptr;
        uint32_t answer = kConfirmationAccepted;
        if (Succeeded(data->GetRecord(&guid, static_cast<int32_t>(i), kind, nullptr, &record)) && record) {
          IgnoreFailure(record->GetConfirmation(&answer), "no answer accepts the change");
          record->Release();
        }
        if (answer == kConfirmationRefused) KeepAsBefore(*changes[i].pair);
      }
    }
  }
  return HostAnswer::kGoOn;
}

}  // namespace zrbond::standin
