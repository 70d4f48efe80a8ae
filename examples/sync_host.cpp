// A host of zrbondEx: synchronizes the addresses and appointments of the sample connectors Desk and Phone, and prints
// what the run did. Usage: sync_host [--allow-deletions] FOLDER, where FOLDER holds the configuration and the
// connectors' stores. A run that would delete most of a side's records is taken for a mistake, such as an emptied
// store, and its deletions are refused unless --allow-deletions is given.
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host_text.h"
#include "zrbond/zrbond.h"

using namespace zrbond;

namespace {

// The sample connectors' class identifiers, and the positions of Desk's sections.
constexpr Guid kDesk = {0x5A3C9E01, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr Guid kPhone = {0x5A3C9E02, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr int32_t kSections[] = {0, 1};  // addresses, appointments
constexpr CategoryMask kSampleCategories = {kCategoryMaskWords, {0x1}};
constexpr int32_t kRunsToKeep = 5;

// Ends the program with the name of the failure.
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
// run, which then changes nothing, rather than let the run go on as if it had answered: a deletion that could not be
// refused would otherwise be made.
Result CancelRun(Result code, const char* what) {
  Report(code, what);
  return SE_E_CANCELLED;
}

// A text getter, asked once for the size and once for the text.
template <typename Get>
std::string TextOf(Get&& get) {
  std::u16string text(1, u'\0');
  int32_t size = 1;
  if (get(text.data(), &size) == SE_E_BUFFER_TOO_SMALL) {
    text.resize(static_cast<size_t>(size));
    if (Failed(get(text.data(), &size))) return {};
  }
  return Utf8(text.c_str());
}

constexpr struct {
  const Guid* connector;
  const char* name;
} kConnectors[] = {{&kDesk, "Desk"}, {&kPhone, "Phone"}};

// Shows how far each run has come, resolves every conflict field by field with Desk's values, and refuses the deletions
// of a run that would delete most of a side's records, unless they are allowed.
class CarefulHost final : public ISyncCallback {
 public:
  explicit CarefulHost(bool allow_deletions) : allow_deletions_(allow_deletions) {}

  [[nodiscard]] Result GetFlags(uint32_t* flags) override {
    *flags = kCallbackConflicts | kCallbackConfirmations | kCallbackProgress;
    return kOk;
  }

  // The translator engine reports a run's records before it asks about them, so `records_` is the size of the run
  // that OnConfirm is asked about.
  [[nodiscard]] Result OnProgress(uint32_t, uint32_t done, uint32_t total) override {
    records_ = total;
    std::printf("  %u of %u records handled\n", done, total);
    return kOk;
  }

  [[nodiscard]] Result OnConfirm(IConfirmationData* changes) override {
    int32_t section = -1;
    const Result asked = changes->GetAnswer(&section);
    if (Failed(asked)) return CancelRun(asked, "reading which section is asked about");
    for (const auto& side : kConnectors) {
      int32_t deleted = 0;
      const Result counted = changes->GetRecordCount(side.connector, kConfirmDeleted, &deleted);
      if (Failed(counted)) return CancelRun(counted, "counting the deletions");
      if (allow_deletions_ || deleted == 0 || 2 * static_cast<uint32_t>(deleted) <= records_) continue;
      for (int32_t i = 0; i < deleted; ++i) {
        Owned<IConfirmationRecord> record;
        const Result found = changes->GetRecord(side.connector, i, kConfirmDeleted, nullptr, Out(record));
        if (Failed(found)) return CancelRun(found, "reading a deletion");
        const Result refused = record->SetConfirmation(kConfirmationRefused);
        if (Failed(refused)) return CancelRun(refused, "refusing a deletion");
      }
      refusals_[section] += "  " + std::string(side.name) + ": kept " + std::to_string(deleted) + " of " +
                            std::to_string(records_) +
                            " records that the run would have deleted, as the other side looks emptied by mistake.\n"
                            "    If that is meant, run again with --allow-deletions.\n";
    }
    return kOk;
  }

  [[nodiscard]] Result OnConflict(IConflictResolutionData* conflict) override {
    uint32_t kind = 0;
    const Result read = conflict->GetConflictKind(&kind);
    if (Failed(read)) return CancelRun(read, "reading the kind of a conflict");
    if (kind == kConflictChangedAndDeleted) return conflict->SetResolution(kResolutionByRecord, nullptr, 1);
    return conflict->SetResolution(kResolutionByField, &kDesk, 0);
  }

  [[nodiscard]] Result OnConnectorMessage(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo*) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnTablesProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }

  // What was refused in a section, ready to print; empty when nothing was.
  std::string RefusalsOf(int32_t section) const {
    const auto found = refusals_.find(section);
    return found == refusals_.end() ? std::string() : found->second;
  }

 private:
  bool allow_deletions_;
  uint32_t records_ = 0;
  std::map<int32_t, std::string> refusals_;
};

// Pairs Desk's section with Phone's, unless that is done, for every date and with a summary of the last runs. The
// settings are stored at every start, so that a pairing cut short between its two steps is finished.
void PairWithPhone(ISyncEngine& engine, int32_t section) {
  ISectionData* raw_data = nullptr;
  IDateRange* raw_range = nullptr;
  Check(engine.GetSectionData(section, &raw_data, &raw_range), "reading a section");
  Owned<ISectionData> data(raw_data);
  Owned<IDateRange> range(raw_range);
  Guid partner{};
  Check(data->GetSystemClsid(&partner), "reading a section's partner");
  if (!(partner == kPhone)) {
    Check(engine.SetSectionConnector(section, &kPhone), "pairing a section");
    Check(engine.GetSectionData(section, Out(data), Out(range)), "reading a section");
  }
  Check(data->SetEnabled(1), "enabling a section");
  Check(range->SetRangeType(kDateRangeAll), "setting the date range");
  Owned<ISyncSummarySettings> summary;
  Check(data->GetSummarySettings(Out(summary)), "reading the summary settings");
  Check(summary->SetMaxCount(kRunsToKeep), "setting the number of runs to keep");
  Check(engine.SetSectionData(section, data.get(), range.get()), "storing a section");
}

// Names a record by its first two plain texts, such as a first and a last name.
std::string NameOf(IRecord& record) {
  int32_t count = 0;
  Check(record.GetFieldCount(&count), "counting a record's fields");
  std::string name;
  for (int32_t i = 0, shown = 0; i < count && shown < 2; ++i) {
    Owned<IRecordField> field;
    uint32_t type = 0;
    if (Failed(record.GetField(i, Out(field)))) continue;
    if (Failed(field->GetType(&type)) || type != kFieldTypeText) continue;
    const std::string label = TextOf([&](Char* b, int32_t* s) { return field->GetName(b, s); });
    const std::string text = TextOf([&](Char* b, int32_t* s) { return field->GetText(b, s); });
    if (label.starts_with('_') || text.empty()) continue;
    name += (shown++ ? " " : "") + text;
  }
  return name.empty() ? "(empty)" : name;
}

// Returns the number of records printed.
int PrintSide(ISyncStatus& status, int32_t section, bool side, const char* connector) {
  int printed = 0;
  constexpr struct {
    int32_t kind;
    const char* what;
  } kKinds[] = {{kSyncRecordsAdded, "added"}, {kSyncRecordsChanged, "changed"}, {kSyncRecordsDeleted, "deleted"}};
  Owned<ISyncResult> result;
  Check(status.GetSyncResult(section, Out(result), side), "reading a result");
  for (const auto& kind : kKinds) {
    Owned<IRecordList> records;
    Check(result->GetRecordList(kind.kind, Out(records), nullptr), "reading the records of a result");
    int32_t count = 0;
    Check(records->GetCount(&count), "counting the records of a result");
    for (int32_t i = 0; i < count; ++i) {
      Owned<IRecord> record;
      Check(records->GetRecord(i, Out(record)), "reading a record of a result");
      std::printf("  %s: %s %s\n", connector, kind.what, NameOf(*record).c_str());
      ++printed;
    }
  }
  return printed;
}

// A stored conflict's first code is its kind, and its second code how it was resolved.
struct CodeText {
  uint32_t code;
  const char* text;
};
constexpr CodeText kConflictKinds[] = {
    {kConflictBothChanged, "changed on both sides"},
    {kConflictChangedAndDeleted, "changed on one side, deleted on the other"},
    {kConflictBothAdded, "added on both sides"},
};
constexpr CodeText kResolutions[] = {
    {kResolutionIgnore, "left as it was"},
    {kResolutionByField, "settled field by field"},
    {kResolutionByRecord, "settled for the whole record"},
    {kResolutionKeepBoth, "kept in both versions"},
    {kResolutionNewest, "settled by the newer version"},
};

template <std::size_t N>
const char* Describe(const CodeText (&table)[N], uint32_t code) {
  for (const CodeText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return "?";
}

// Returns the number of conflicts printed.
int PrintConflicts(ISyncStatus& status, int32_t section) {
  int32_t count = 0;
  Check(status.GetConflictCount(section, &count), "counting the conflicts");
  for (int32_t i = 0; i < count; ++i) {
    Owned<ISyncConflict> conflict;
    Check(status.GetConflict(section, i, Out(conflict)), "reading a conflict");
    uint32_t kind = 0;
    uint32_t resolution = 0;
    Check(conflict->GetFirstCode(&kind), "reading the kind of a conflict");
    Check(conflict->GetSecondCode(&resolution), "reading how a conflict was resolved");
    std::printf("  conflict: %s, %s\n", Describe(kConflictKinds, kind), Describe(kResolutions, resolution));
    int32_t fields = 0;
    Check(conflict->GetFieldCount(&fields), "counting the fields of a conflict");
    for (int32_t j = 0; j < fields; ++j) {
      Owned<IConflictField> field;
      if (Failed(conflict->GetConflictField(j, Out(field)))) continue;
      const std::string name = TextOf([&](Char* b, int32_t* s) { return field->GetName(b, s); });
      if (name.starts_with('_')) continue;
      std::printf("    %s: Desk \"%s\", Phone \"%s\"\n", name.c_str(),
                  TextOf([&](Char* b, int32_t* s) { return field->GetFirstValue(b, s); }).c_str(),
                  TextOf([&](Char* b, int32_t* s) { return field->GetSecondValue(b, s); }).c_str());
    }
  }
  return count;
}

void Run(ISyncEngine& engine, const std::u16string& folder, bool allow_deletions) {
  const Result opened = engine.Initialize(u"Demo", folder.c_str(), 1033);
  Check(opened, "opening the configuration");
  if (opened == SE_S_NEW_CONFIGURATION) {
    Check(engine.UpdateTables(nullptr, &kSampleCategories), "reading the connectors' tables");
    Check(engine.SetMainSystem(&kDesk), "choosing Desk as the main system");
  }
  for (const int32_t section : kSections) PairWithPhone(engine, section);

  CarefulHost callback(allow_deletions);
  Check(engine.RegisterSyncCallback(&callback), "registering the callback");
  std::printf("Synchronizing:\n");
  const Result synchronized = engine.SynchronizeAll(nullptr);
  const Result unregistered = engine.UnregisterSyncCallback(&callback);
  Check(synchronized, "synchronizing");
  Check(unregistered, "unregistering the callback");

  Owned<ISyncStatus> status;
  Check(engine.GetSyncStatus(Out(status)), "reading the status");
  for (const int32_t section : kSections) {
    ISectionData* raw_data = nullptr;
    Check(engine.GetSectionData(section, &raw_data, nullptr), "reading a section");
    const Owned<ISectionData> data(raw_data);
    std::printf("%s:\n", TextOf([&](Char* b, int32_t* s) { return data->GetProfileName(b, s); }).c_str());
    Owned<IDateTime> time;
    const Result synchronized_at = status->GetSyncTime(section, Out(time));
    if (synchronized_at == SE_E_NO_SYNC_STATUS) {
      std::printf("  not synchronized\n");
      continue;
    }
    Check(synchronized_at, "reading when a section was synchronized");
    const std::string refused = callback.RefusalsOf(section);
    std::printf("%s", refused.c_str());
    const int printed = PrintSide(*status, section, kMainSide, "Desk") +
                        PrintSide(*status, section, kOtherSide, "Phone") + PrintConflicts(*status, section);
    if (printed == 0 && refused.empty()) std::printf("  nothing changed\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> arguments = ArgumentsOf(argc, argv);
  const bool allow_deletions = !arguments.empty() && arguments.front() == u"--allow-deletions";
  if (allow_deletions) arguments.erase(arguments.begin());
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: %s [--allow-deletions] FOLDER\n", argv[0]);
    return 2;
  }
  ISyncEngine* engine = nullptr;
  if (Failed(CreateSyncEngineSession(&engine))) return 1;
  int exit_code = 0;
  try {
    Run(*engine, arguments.front(), allow_deletions);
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
