// The hosts that the crash test kills and starves, on the public headers alone, and the reader that it checks their
// configuration with. Usage: crash_host COMMAND FOLDER, where FOLDER holds the configuration "Work" and the sample
// connectors' stores.
//   configure  sets up Desk and Phone (tables, main system, both sections paired, a filter, a connector option) as far
//              as it is not done, and synchronizes; it does so at every run, as a host that finishes its own setup
//   synchronize  synchronizes a configuration that exists
//   show       prints every setting of the configuration and whether each section has been synchronized
// The exit code is 0 when every call succeeded, 1 when one failed (named on the standard error), 2 for bad usage.
#include <cstdio>
#include <string>
#include <string_view>

#include "zrbond/zrbond.h"

using namespace zrbond;

namespace {

// The sample connectors' ids are repeated here because the program includes no project header but
// the public one.
constexpr Guid kDesk = {0x5A3C9E01, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr Guid kPhone = {0x5A3C9E02, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}};
constexpr CategoryMask kSampleCategories = {kCategoryMaskWords, {0x1}};
constexpr int32_t kAddresses = 0;
constexpr int32_t kSections[] = {kAddresses, 1};  // and appointments
constexpr int32_t kRunsToKeep = 3;
constexpr uint32_t kOrganization = 21000;  // Phone's field
constexpr char16_t kFilterName[] = u"Not the secret ones";
constexpr char16_t kOptionName[] = u"View";
constexpr char16_t kOptionValue[] = u"Cards";

struct Failure {
  Result code;
  const char* what;
};

// Lets through each code that Failed does not count, not kOk alone: Initialize answers an
// unfinished setup with a success code of its own, and configure has to go on from there.
void Check(Result code, const char* what) {
  if (Failed(code)) throw Failure{code, what};
}

// Takes one UTF-16 unit at a time and writes one, two or three bytes. U+00E9 is below 0x800 and
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. U+20AC takes three: 0xE2, 0x82, 0xAC.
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

// A text getter's answer, or the failure's code.
template <typename Get>
std::string TextOf(Get&& get) {
  // The size goes in as the room, 400 characters. The zeroed buffer keeps a shorter text
  // terminated, and a failure becomes text such as (fails -5), so the caller can print on.
  char16_t text[400] = {};
  int32_t size = static_cast<int32_t>(std::size(text));
  const Result got = get(text, &size);
  return Failed(got) ? "(fails " + std::to_string(got) + ")" : Utf8(text);
}

// Resolves every conflict with Desk's values, and a change against a deletion by keeping the changed record.
class DeskWins final : public ISyncCallback {
 public:
  [[nodiscard]] Result GetFlags(uint32_t* flags) override {
    *flags = kCallbackConflicts;
    return kOk;
  }
  [[nodiscard]] Result OnConfirm(IConfirmationData*) override { return kOk; }
  [[nodiscard]] Result OnConflict(IConflictResolutionData* conflict) override {
    uint32_t kind = 0;
    if (const Result read = conflict->GetConflictKind(&kind); Failed(read)) return read;
    // One side has no record left here, so there are no two sets of field values to choose
    // between, and the record is settled as a whole.
    if (kind == kConflictChangedAndDeleted) return conflict->SetResolution(kResolutionByRecord, nullptr, 1);
    return conflict->SetResolution(kResolutionByField, &kDesk, 0);
  }
  [[nodiscard]] Result OnProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
  [[nodiscard]] Result OnConnectorMessage(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo*) override { return E_NOTIMPL; }
  [[nodiscard]] Result OnTablesProgress(uint32_t, uint32_t, uint32_t) override { return kOk; }
};

// Connector options are addressed by a section's type, while the engine's section calls take its
// index; this turns the index into the type.
int32_t SectionType(ISyncEngine& engine, int32_t section) {
  Owned<ISectionData> data;
  Check(engine.GetSectionData(section, Out(data), nullptr), "reading a section");
  int32_t type = 0;
  Check(data->GetSectionId(&type), "reading a section's type");
  return type;
}

void PairWithPhone(ISyncEngine& engine, int32_t section) {
  Owned<ISectionData> data;
  Check(engine.GetSectionData(section, Out(data), nullptr), "reading a section");
  Guid partner{};
  Check(data->GetSystemClsid(&partner), "reading a section's partner");
  if (!(partner == kPhone)) Check(engine.SetSectionConnector(section, &kPhone), "pairing a section");
  // Read anew after the pairing, so that the data stored at the end starts from the section as it
  // now stands.
  Check(engine.GetSectionData(section, Out(data), nullptr), "reading a section");
  Check(data->SetEnabled(1), "enabling a section");
  Check(data->SetDirection(kSectionDirectionTwoWay), "setting a direction");
  ISyncSummarySettings* summary = nullptr;
  Check(data->GetSummarySettings(&summary), "reading the summary settings");
  const Result set = summary->SetMaxCount(kRunsToKeep);
  // Released before the check, as a throw would skip it.
  summary->Release();
  Check(set, "setting the summary count");
  Check(engine.SetSectionData(section, data.get(), nullptr), "storing a section");
}

// Keeps Phone's contacts of one organization out of the runs.
void StoreFilter(ISyncEngine& engine) {
  Owned<IFilterList> list;
  Check(engine.GetFilterList(kAddresses, Out(list)), "reading the filters");
  Owned<IFilter> filter;
  // A filter that an earlier run stored is only selected again, so repeated runs do not add a
  // second one. A new one gets its condition before it joins the list, and Save comes last, after
  // the selection and the switch. The condition passes contacts whose organization is not Secret:
  // one with Garden stays in the runs, one with Secret is left out.
  if (Failed(list->GetFilterByName(kFilterName, Out(filter)))) {
    Check(list->CreateFilter(kFilterName, Out(filter)), "making a filter");
    Owned<IFilterCondition> condition;
    Check(filter->CreateConditionByMapCode(kOrganization, Out(condition)), "making a condition");
    Check(condition->SetOperator(kFilterTextNotEquals), "setting an operator");
    const Char* values[] = {u"Secret"};
    Check(condition->SetValues(1, values), "setting a value");
    Check(filter->AddCondition(condition.get()), "adding a condition");
    Check(list->AddFilter(filter.get()), "adding a filter");
  }
  Check(list->SelectFilterByName(kFilterName), "selecting a filter");
  Check(list->SetFilteringEnabled(1), "switching filtering on");
  Check(list->Save(), "storing the filters");
}

void SetOption(ISyncEngine& engine) {
  // Read before the options session begins, because a failure here throws and would leave that
  // session open.
  const int32_t type = SectionType(engine, kAddresses);
  Check(engine.BeginConnectorSession(&kPhone, kRoleOptions), "beginning an options session");
  const Result set = engine.SetConnectorOptionByName(&kPhone, type, 0, kOptionName, kOptionValue);
  // The session is ended whatever the option call gave; both results are checked after that.
  const Result ended = engine.EndConnectorSession(&kPhone, kRoleOptions);
  Check(set, "setting a connector option");
  Check(ended, "ending an options session");
}

void Synchronize(ISyncEngine& engine) {
  // Lives on the stack, so it is unregistered before either check can throw; otherwise the engine
  // could be left with a pointer to an object that is gone. If both calls fail, the run's own
  // failure is the one that gets named.
  DeskWins callback;
  Check(engine.RegisterSyncCallback(&callback), "registering the callback");
  const Result synchronized = engine.SynchronizeAll(nullptr);
  const Result unregistered = engine.UnregisterSyncCallback(&callback);
  Check(synchronized, "synchronizing");
  Check(unregistered, "unregistering the callback");
}

// Goes from the tables to the main system, then the pairing, then the filter and the option, and
// synchronizes last. Nothing records how far an earlier run came: each step is done again or finds
// its work in place, so a host killed partway is completed by its next run.
void Configure(ISyncEngine& engine) {
  Check(engine.UpdateTables(nullptr, &kSampleCategories), "reading the connectors' tables");
  Check(engine.SetMainSystem(&kDesk), "choosing the main system");
  for (const int32_t section : kSections) PairWithPhone(engine, section);
  StoreFilter(engine);
  SetOption(engine);
  Synchronize(engine);
}

// Prints a code or a placeholder for what cannot be read and goes on, so one unreadable setting
// does not hide the others. Only a failure to end the options session is thrown.
void Show(ISyncEngine& engine, Result opened) {
  std::printf("opened: %d\n", opened);
  std::printf("main system: %s\n",
              TextOf([&](Char* b, int32_t* s) { return engine.GetMainSystem(nullptr, b, s); }).c_str());
  for (const int32_t section : kSections) {
    Owned<ISectionData> data;
    Owned<IDateRange> range;
    if (Failed(engine.GetSectionData(section, Out(data), Out(range)))) {
      std::printf("section %d: unreadable\n", section);
      continue;
    }
    uint32_t enabled = 0;
    int16_t direction = 0;
    int32_t count = -1;
    ISyncSummarySettings* summary = nullptr;
    if (Succeeded(data->GetSummarySettings(&summary))) {
      // A getter that failed may have touched count, so the -1 for unreadable is put back.
      if (Failed(summary->GetMaxCount(&count))) count = -1;
      summary->Release();
    }
    std::printf("section %d: partner %s, enabled %d, direction %d, summary %d\n", section,
                TextOf([&](Char* b, int32_t* s) { return data->GetSystemName(b, s); }).c_str(),
                Succeeded(data->GetEnabled(&enabled)) ? static_cast<int>(enabled) : -1,
                Succeeded(data->GetDirection(&direction)) ? direction : -2, count);

    Owned<ISyncStatus> status;
    Owned<IDateTime> time;
    const Result got_status = engine.GetSyncStatus(Out(status));
    // Prints a result code and not yes or no: that of GetSyncTime, or that of GetSyncStatus when
    // there was no status to ask.
    std::printf("  synchronized: %d\n", Succeeded(got_status) ? status->GetSyncTime(section, Out(time)) : got_status);
  }
  Owned<IFilterList> filters;
  uint32_t count = 0;
  const Result got_filters = engine.GetFilterList(kAddresses, Out(filters));
  if (Succeeded(got_filters) && Succeeded(filters->GetFilterCount(&count))) {
    std::printf("filters: %u, selected %s\n", count,
                TextOf([&](Char* b, int32_t* s) { return filters->GetSelectedFilterName(b, s); }).c_str());
    for (uint32_t i = 0; i < count; ++i) {
      Owned<IFilter> filter;
      uint32_t conditions = 0;
      // A filter that cannot be read gets no line, so there can be fewer lines than the count
      // above says.
      if (Failed(filters->GetFilter(static_cast<int32_t>(i), Out(filter)))) continue;
      if (Failed(filter->GetConditionCount(&conditions))) continue;
      std::printf("  filter %s: %u conditions\n",
                  TextOf([&](Char* b, int32_t* s) { return filter->GetName(b, s); }).c_str(), conditions);
    }
  } else {
    std::printf("filters: unreadable\n");
  }
  if (Succeeded(engine.BeginConnectorSession(&kPhone, kRoleOptions))) {
    Owned<ISectionData> data;
    int32_t type = -1;
    if (Succeeded(engine.GetSectionData(kAddresses, Out(data), nullptr)) && Failed(data->GetSectionId(&type)))
      type = -1;
    std::printf("option: %s\n", TextOf([&](Char* b, int32_t* s) {
                                  return engine.GetConnectorOptionByName(&kPhone, type, 0, kOptionName, b, s);
                                }).c_str());
    Check(engine.EndConnectorSession(&kPhone, kRoleOptions), "ending the options session");
  } else {
    std::printf("option: no session\n");
  }
}

int Run(ISyncEngine& engine, std::string_view command, const std::u16string& folder, const std::u16string& name) {
  const Result opened = engine.Initialize(name.c_str(), folder.c_str(), kDefaultLanguageId);
  if (command == "show") {
    // For show, a configuration that does not open is a finding: it goes to the standard output,
    // not through Check to the standard error.
    if (Failed(opened)) {
      std::printf("opened: %d\n", opened);
      return 1;
    }
    Show(engine, opened);
    return 0;
  }
  Check(opened, "opening the configuration");
  if (command == "configure") {
    Configure(engine);
  } else {
    Synchronize(engine);
  }
  Check(engine.Shutdown(), "closing the configuration");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong number of arguments gives an empty command, which ends in the same usage message as an
  // unknown one. The optional last argument names another configuration than Work.
  const std::string_view command = argc == 3 || argc == 4 ? argv[1] : "";
  if (command != "configure" && command != "synchronize" && command != "show") {
    std::fprintf(stderr, "usage: %s configure|synchronize|show FOLDER [NAME]\n", argv[0]);
    return 2;
  }
  ISyncEngine* engine = nullptr;
  if (Failed(CreateSyncEngineSession(&engine))) return 1;
  const std::string path = argv[2];
  const std::string name = argc == 4 ? argv[3] : "Work";
  int exit_code = 0;
  try {
    // Path and name are widened byte by byte, so both must be plain ASCII.
    exit_code =
        Run(*engine, command, std::u16string(path.begin(), path.end()), std::u16string(name.begin(), name.end()));
  } catch (const Failure& failure) {
    std::fprintf(stderr, "Failed %s: %s (0x%08X)\n", failure.what, ResultName(failure.code),
                 static_cast<unsigned>(failure.code));
    exit_code = 1;
  }
  // After a failure the session may not be open; a clean run has closed it.
  static_cast<void>(engine->Shutdown());
  engine->Release();
  return exit_code;
}
