// A host of zrbondEx: synchronizes the addresses and appointments of the sample connectors Desk and Phone, and prints
// what the run did. Usage: sync_host FOLDER, where FOLDER holds the configuration and the connectors' stores.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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

std::string Utf8(std::u16string_view text) {
  std::string utf8;
  for (const char16_t c : text) {
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return utf8;
}

std::u16string Utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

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

// Resolves every conflict field by field, with Desk's values.
class DeskWins final : public ISyncCallback {
 public:
  Result GetFlags(uint32_t* flags) override {
    *flags = kCallbackConflicts;
    return kOk;
  }
  Result OnConfirm(IConfirmationData*) override { return kOk; }
  Result OnConflict(IConflictResolutionData* conflict) override {
    uint32_t kind = 0;
    conflict->GetConflictKind(&kind);
    if (kind == kConflictChangedAndDeleted) return conflict->SetResolution(kResolutionByRecord, nullptr, 1);
    return conflict->SetResolution(kResolutionByField, &kDesk, 0);
  }
  Result OnProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
  Result OnConnectorMessage(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
  Result OnConnectorRequest(IConnectorRequestInfo*) override { return E_NOTIMPL; }
  Result OnTablesProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
};

// Pairs Desk's section with Phone's, unless that is done, for every date and with a summary of the last runs.
void PairWithPhone(ISyncEngine& engine, int32_t section) {
  ISectionData* raw_data = nullptr;
  IDateRange* raw_range = nullptr;
  Check(engine.GetSectionData(section, &raw_data, &raw_range), "reading a section");
  Owned<ISectionData> data(raw_data);
  Owned<IDateRange> range(raw_range);
  Guid partner{};
  data->GetSystemClsid(&partner);
  if (partner == kPhone) return;

  Check(engine.SetSectionConnector(section, &kPhone), "pairing a section");
  Check(engine.GetSectionData(section, Out(data), Out(range)), "reading a section");
  Check(data->SetEnabled(1), "enabling a section");
  Check(range->SetRangeType(kDateRangeAll), "setting the date range");
  ISyncSummarySettings* summary = nullptr;
  Check(data->GetSummarySettings(&summary), "reading the summary settings");
  summary->SetMaxCount(kRunsToKeep);
  summary->Release();
  Check(engine.SetSectionData(section, data.get(), range.get()), "storing a section");
}

// Names a record by its first two plain texts, such as a first and a last name.
std::string NameOf(IRecord& record) {
  int32_t count = 0;
  record.GetFieldCount(&count);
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
    records->GetCount(&count);
    for (int32_t i = 0; i < count; ++i) {
      Owned<IRecord> record;
      records->GetRecord(i, Out(record));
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
    conflict->GetFirstCode(&kind);
    conflict->GetSecondCode(&resolution);
    std::printf("  conflict: %s, %s\n", Describe(kConflictKinds, kind), Describe(kResolutions, resolution));
    int32_t fields = 0;
    conflict->GetFieldCount(&fields);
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

void Run(ISyncEngine& engine, const std::u16string& folder) {
  const Result opened = engine.Initialize(u"Demo", folder.c_str(), 1033);
  Check(opened, "opening the configuration");
  if (opened == SE_S_ENGINE_CODE_112) {
    Check(engine.UpdateTables(nullptr, &kSampleCategories), "reading the connectors' tables");
    Check(engine.SetMainSystem(&kDesk), "choosing Desk as the main system");
  }
  for (const int32_t section : kSections) PairWithPhone(engine, section);

  DeskWins callback;
  Check(engine.RegisterSyncCallback(&callback), "registering the callback");
  const Result synchronized = engine.SynchronizeAll(nullptr);
  engine.UnregisterSyncCallback(&callback);
  Check(synchronized, "synchronizing");

  Owned<ISyncStatus> status;
  Check(engine.GetSyncStatus(Out(status)), "reading the status");
  for (const int32_t section : kSections) {
    ISectionData* raw_data = nullptr;
    Check(engine.GetSectionData(section, &raw_data, nullptr), "reading a section");
    const Owned<ISectionData> data(raw_data);
    std::printf("%s:\n", TextOf([&](Char* b, int32_t* s) { return data->GetProfileName(b, s); }).c_str());
    Owned<IDateTime> time;
    if (status->GetSyncTime(section, Out(time)) == SE_E_NO_SYNC_STATUS) {
      std::printf("  not synchronized\n");
      continue;
    }
    const int printed = PrintSide(*status, section, kMainSide, "Desk") +
                        PrintSide(*status, section, kOtherSide, "Phone") + PrintConflicts(*status, section);
    if (printed == 0) std::printf("  nothing changed\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  ISyncEngine* engine = nullptr;
  if (Failed(CreateSyncEngineSession(&engine))) return 1;
  int exit_code = 0;
  try {
    Run(*engine, Utf16(argv[1]));
  } catch (const Failure& failure) {
    std::fprintf(stderr, "Failed %s: %s (0x%08X)\n", failure.what, ResultName(failure.code),
                 static_cast<unsigned>(failure.code));
    exit_code = 1;
  }
  engine->Shutdown();
  engine->Release();
  return exit_code;
}
