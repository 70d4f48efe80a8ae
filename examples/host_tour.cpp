// A second host of zrbondEx, for what examples/sync_host.cpp leaves out: the trace settings, the list of connectors, a
// connector's options, a field map, a filter, confirmations and the summary of past runs.
//
// Usage: host_tour FOLDER [--trace], after sync_host has set up its configuration "Demo" in FOLDER. It synchronizes
// Desk's addresses with Phone's, only for last names from A to M, accepts every addition and change, and refuses every
// deletion, which the next run then offers again.
#include <cstdio>
#include <string>
#include <vector>

#include "host_text.h"
#include "zrbond/zrbond.h"

using namespace zrbond;

namespace {

constexpr Guid kDesk = {0x5A3C9E01, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr Guid kPhone = {0x5A3C9E02, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr int32_t kAddresses = 0;          // the position of Desk's addresses among its sections
constexpr uint32_t kLastNameCode = 21020;  // the map code of a last name, in every connector
constexpr Char kFilterName[] = u"Last names A to M";

struct Failure {
  Result code;
  const char* what;
};

void Check(Result code, const char* what) {
  if (Failed(code)) throw Failure{code, what};
}

void Report(Result code, const char* what) {
  std::fprintf(stderr, "Failed %s: %s (0x%08X)\n", what, ResultName(code), static_cast<unsigned>(code));
}

// A callback must not throw into the library. Where it cannot do what it was asked, it reports why and cancels the
// run, which then changes nothing, rather than let the run go on as if it had answered.
Result CancelRun(Result code, const char* what) {
  Report(code, what);
  return SE_E_CANCELLED;
}

// Trace lines of every kind, for a session that misbehaves.
void TraceEverything(ISyncEngine& engine) {
  Check(engine.SetTraceSettings(1, 1, 1000, 1000), "setting the trace options");
}

void PrintTraceSettings(ISyncEngine& engine) {
  uint32_t trace_on = 0;
  uint32_t detail_on = 0;
  int32_t log_verbosity = 0;
  int32_t translator_verbosity = 0;
  Check(engine.GetTraceSettings(&trace_on, &detail_on, &log_verbosity, &translator_verbosity),
        "reading the trace options");
  std::printf("Trace %s, detail %s, verbosity %d, translator verbosity %d\n", trace_on ? "on" : "off",
              detail_on ? "on" : "off", log_verbosity, translator_verbosity);
}

void PrintConnectors(ISyncEngine& engine) {
  Owned<IConnectorList> connectors;
  Check(engine.GetConnectorList(Out(connectors)), "listing the connectors");
  int32_t count = 0;
  Check(connectors->GetCount(&count), "counting the connectors");
  for (int32_t i = 0; i < count; ++i) {
    Owned<IConnectorInfo> connector;
    Check(connectors->GetItem(i, Out(connector)), "reading a connector");
    Char name[256];
    int32_t size = 256;
    Check(connector->GetName(name, &size), "reading a connector's name");
    uint32_t enabled = 0;
    Check(connector->IsEnabled(&enabled), "reading whether a connector is enabled");
    std::printf("Connector %s%s\n", Utf8(name).c_str(), enabled ? "" : " (disabled)");
  }
}

void PrintViewOption(ISyncEngine& engine, int32_t type, int32_t subtype) {
  Check(engine.BeginConnectorSession(&kDesk, kRoleOptions), "reaching Desk");
  Char value[64];
  int32_t size = 64;
  const Result read = engine.GetConnectorOptionByName(&kDesk, type, subtype, u"View", value, &size);
  const Result ended = engine.EndConnectorSession(&kDesk, kRoleOptions);  // every Begin needs its End, read or not
  Check(read, "reading an option");
  Check(ended, "ending the session with Desk");
  std::printf("Desk shows its addresses as %s\n", Utf8(value).c_str());
}

void PrintFieldMap(ISyncEngine& engine) {
  Owned<IFieldMap> map;
  Check(engine.GetFieldMap(kAddresses, Out(map)), "reading the field map");
  Owned<IConnectorFieldList> desk_fields;
  Owned<IConnectorFieldList> phone_fields;
  Check(map->GetFieldListA(Out(desk_fields)), "reading Desk's fields");
  Check(map->GetFieldListB(Out(phone_fields)), "reading Phone's fields");
  uint32_t count = 0;
  Check(desk_fields->GetCount(&count), "counting Desk's fields");
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    Owned<IConnectorField> field;
    Owned<IConnectorField> partner;
    int32_t partner_index = -1;
    Check(desk_fields->GetItem(i, Out(field)), "reading a field");
    Check(map->GetMappedIndex(field.get(), &partner_index), "reading a pairing");
    Char name[64];
    Char partner_name[64] = u"-";
    int32_t size = 64;
    Check(field->GetName(name, &size), "reading a field's name");
    if (partner_index >= 0 && Succeeded(phone_fields->GetItem(partner_index, Out(partner)))) {
      size = 64;
      Check(partner->GetName(partner_name, &size), "reading a field's name");
    }
    std::printf("  %s = %s\n", Utf8(name).c_str(), Utf8(partner_name).c_str());
  }
}

// Lets runs of the section carry only the records whose last name lies between "A" and "M".
void FilterByLastName(ISyncEngine& engine) {
  Owned<IFilterList> filters;
  Check(engine.GetFilterList(kAddresses, Out(filters)), "reading the filters");
  Owned<IFilter> filter;
  if (Failed(filters->GetFilterByName(kFilterName, Out(filter)))) {  // none of that name, or none at all
    Check(filters->CreateFilter(kFilterName, Out(filter)), "creating a filter");
    Owned<IFilterCondition> condition;
    Check(filter->CreateConditionByMapCode(kLastNameCode, Out(condition)), "creating a condition");
    Check(condition->SetOperator(kFilterTextBetween), "choosing the operator");
    const Char* range[] = {u"A", u"M"};
    Check(condition->SetValues(2, range), "setting the values");
    Check(filter->AddCondition(condition.get()), "adding the condition");
    Check(filters->AddFilter(filter.get()), "adding the filter");
  }
  Check(filters->SelectFilterByName(kFilterName), "selecting the filter");
  Check(filters->SetFilteringEnabled(1), "switching filtering on");  // for this session only
  Check(filters->Save(), "storing the filters");
}

// Accepts every addition and change, and refuses every deletion.
class KeepEverything final : public ISyncCallback {
 public:
  [[nodiscard]] Result GetFlags(uint32_t* flags) override {
    *flags = kCallbackConfirmations;
    return kOk;
  }
  [[nodiscard]] Result OnConfirm(IConfirmationData* changes) override {
    constexpr struct {
      const Guid* connector;
      const char* name;
    } kConnectors[] = {{&kDesk, "Desk"}, {&kPhone, "Phone"}};
    constexpr ConfirmationKind kKinds[] = {kConfirmAdded, kConfirmChanged, kConfirmDeleted};
    for (const auto& connector : kConnectors) {
      for (const ConfirmationKind kind : kKinds) {
        int32_t count = 0;
        const Result counted = changes->GetRecordCount(connector.connector, kind, &count);
        if (Failed(counted)) return CancelRun(counted, "counting the changes");
        for (int32_t i = 0; i < count; ++i) {
          Owned<IConfirmationRecord> record;
          const Result found = changes->GetRecord(connector.connector, i, kind, nullptr, Out(record));
          if (Failed(found)) return CancelRun(found, "reading a change");
          const bool accepted = kind != kConfirmDeleted;
          const Result set = record->SetConfirmation(accepted ? kConfirmationAccepted : kConfirmationRefused);
          if (Failed(set)) return CancelRun(set, "answering a change");
          std::printf("  %s: %s record %s\n", connector.name, accepted ? "accepted" : "refused", IdOf(*record).c_str());
        }
      }
    }
    return kOk;
  }
  [[nodiscard]] Result OnConflict(IConflictResolutionData*) override { return kOk; }
  [[nodiscard]] Result OnProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
  [[nodiscard]] Result OnConnectorMessage(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo*) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnTablesProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }

 private:
  static std::string IdOf(IRecordBase& record) {
    char id[64] = {};
    int32_t length = sizeof id;
    if (Failed(record.GetUniqueID(id, &length))) return "(new)";
    return std::string(id, static_cast<size_t>(length));
  }
};

void PrintSummary(ISyncEngine& engine) {
  Owned<ISyncSummary> summary;
  const Result found = engine.GetSyncSummary(kAddresses, Out(summary));
  if (found == SE_E_NO_SYNC_SUMMARY) return;  // the pair keeps none
  Check(found, "reading the summary");
  int32_t runs = 0;
  Check(summary->GetCount(&runs), "counting the stored runs");
  for (int32_t i = 0; i < runs; ++i) {
    Owned<ISyncStatus> run;
    if (Failed(summary->GetItem(i, Out(run)))) continue;
    Owned<IDateTime> time;  // Out() fills its owner only after the statement, so use `run` in the next one
    if (Failed(run->GetSyncTime(kAddresses, Out(time)))) continue;
    uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    for (const Result part : {time->GetYear(&year), time->GetMonth(&month), time->GetDay(&day), time->GetHour(&hour),
                              time->GetMinute(&minute)}) {
      Check(part, "reading the time of a run");
    }
    std::printf("  run of %04u-%02u-%02u %02u:%02u\n", year, month, day, hour, minute);
  }
}

void Run(ISyncEngine& engine, const std::u16string& folder, bool trace) {
  if (trace) TraceEverything(engine);
  PrintTraceSettings(engine);

  const Result opened = engine.Initialize(u"Demo", folder.c_str(), kDefaultLanguageId);
  Check(opened, "opening the configuration");
  if (opened == SE_S_NEW_CONFIGURATION) throw Failure{opened, "finding the tables that sync_host makes: run it first"};
  PrintConnectors(engine);

  ISectionData* raw_data = nullptr;
  Check(engine.GetSectionData(kAddresses, &raw_data, nullptr), "reading a section");
  const Owned<ISectionData> data(raw_data);
  int32_t type = 0;
  int32_t subtype = 0;
  Check(data->GetSectionId(&type), "reading the section's type");
  Check(data->GetSubSectionId(&subtype), "reading the section's subtype");
  PrintViewOption(engine, type, subtype);

  std::printf("Fields of Desk and Phone:\n");
  PrintFieldMap(engine);
  FilterByLastName(engine);

  std::printf("Synchronizing the addresses:\n");
  KeepEverything callback;
  Check(engine.RegisterSyncCallback(&callback), "registering the callback");
  const Result synchronized = engine.Synchronize(kAddresses, nullptr);
  const Result unregistered = engine.UnregisterSyncCallback(&callback);
  Check(synchronized, "synchronizing");
  Check(unregistered, "unregistering the callback");

  std::printf("Stored runs:\n");
  PrintSummary(engine);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::u16string> arguments = ArgumentsOf(argc, argv);
  const bool trace = arguments.size() == 2 && arguments[1] == u"--trace";
  if (arguments.size() != 1 && !trace) {
    std::fprintf(stderr, "usage: %s FOLDER [--trace]\n", argv[0]);
    return 2;
  }
  ISyncEngine* engine = nullptr;
  if (Failed(CreateSyncEngineSession(&engine))) return 1;
  int exit_code = 0;
  try {
    Run(*engine, arguments.front(), trace);
  } catch (const Failure& failure) {
    Report(failure.code, failure.what);
    exit_code = 1;
  }
  // A failed Shutdown leaves the configuration open and locked. SE_E_NOT_INITIALIZED says only that Initialize failed,
  // which is reported already.
  const Result shut = engine->Shutdown();
  if (Failed(shut) && shut != SE_E_NOT_INITIALIZED) {
    Report(shut, "closing the configuration");
    exit_code = 1;
  }
  engine->Release();
  return exit_code;
}
