// A disk that fills up at any one write of a session that sets up a configuration and synchronizes it, or of one that
// changes such a configuration: the session must say so, and the next session must find every setting whose step was
// reported done, and each other setting as it was before or as it was to become.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/return_if.h"
#include "platform/text.h"
#include "support/failing_writes/failing_writes.h"
#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

constexpr int32_t kAddresses = kDesk.sections.addresses;
constexpr int32_t kMail = kDesk.sections.mail;
constexpr int32_t kCompanyCode = 21000;

constexpr char kDeskStore[] = "desk/addresses.txt";
constexpr char kPhoneStore[] = "phone/addresses.txt";

// The settings that the sessions change, each read back as text.
enum Setting {
  kMainSystem,
  kPartner,
  kEnabled,
  kDirection,
  kSummaryCount,
  kFileName,
  kOptions,
  kCompanyMapping,
  kMailPartner,
  kMailFolders
};
constexpr const char* kSettingNames[] = {"main system",    "partner",       "enabled",           "direction",
                                         "summary count",  "file name",     "connector options", "company mapping",
                                         "mail's partner", "mail's folders"};
using Settings = std::map<Setting, std::string>;

// One step of a session: what it does and the settings that it is the last to change.
struct Step {
  const char* name;
  std::function<Result(ISyncEngine&)> run;
  std::vector<Setting> sets;
};

// The writes that a session may lose and go on: each is named by a part of the file's path and the step it is made in
// (null for any).
struct Dispensable {
  const char* file;
  const char* step;
};
constexpr Dispensable kDispensable[] = {
    {"/VqTrace.log", nullptr},        // logs
    {"/ProdInfo.cfg", nullptr},       // session parameters
    {"/Tables.caf", "UpdateTables"},  // the connector archive, which only saves reading a connector again
    // A connector whose tables cannot be merged is left as it was, and the update goes on with the next one. The
    // tables of a connector are read for merging into the temporary folder, also when a step finds them changed.
    {"/temporary/", nullptr},
    {"/Work.cfg/ZTB", "UpdateTables"},  // the copy that a failed merge is rolled back to
    {"/Work.cfg/Tables.ztb", "UpdateTables"},
    {"/Work.cfg/Tables.OLD", "UpdateTables"},  // the backup of a finished compaction, which the next update removes
    // Maps are made ahead for every section pair of the two connectors; one that cannot be stored is made when wanted.
    {"/Work.cfg/Tables.ztb", "SetSectionConnector"},
    {"/zrbond.zpf", "FieldMap::Save"},  // the mark that the fields are paired differently, once the map is stored
    {"/zrbond.zpf", "Synchronize"},     // the last-sync time
};

// A temporary file that cannot be removed is left for the next session to remove.
constexpr std::string_view kTemporaryPrefixes[] = {"~", "ZTB", "ZBK"};

bool IsDispensable(FailingCall kind, const std::string& file, const char* step) {
  const std::string_view name = std::string_view(file).substr(file.find_last_of('/') + 1);
  if (kind == FailingCall::kRemove && std::ranges::any_of(kTemporaryPrefixes, [&](std::string_view prefix) {
        return name.starts_with(prefix) && name.ends_with(".tmp");
      })) {
    return true;
  }
  return std::ranges::any_of(kDispensable, [&](const Dispensable& write) {
    return file.find(write.file) != std::string::npos && (!write.step || std::string_view(write.step) == step);
  });
}

constexpr const char* kCallNames[] = {"write", "flush", "rename", "removal", "opening"};

Owned<ISectionData> SectionData(ISyncEngine& session, int32_t section = kAddresses) {
  Owned<ISectionData> data;
  IgnoreFailure(session.GetSectionData(section, Out(data), nullptr),
                "in a run with failing calls, an absent answer is what is looked at");
  return data;
}

// The section type of the main system's addresses, which is that of the partner's too.
int32_t AddressesType(ISyncEngine& session) {
  int32_t type = -1;
  if (const Owned<ISectionData> data = SectionData(session))
    IgnoreFailure(data->GetSectionId(&type), "in a run with failing calls, an absent answer is what is looked at");
  return type;
}

Owned<IConnectorField> CompanyField(IFieldMap& map) {
  Owned<IConnectorFieldList> fields;
  Owned<IConnectorField> company;
  if (Succeeded(map.GetFieldListA(Out(fields)))) {
    IgnoreFailure(fields->FindByMapCode(kCompanyCode, Out(company)),
                  "in a run with failing calls, an absent answer is what is looked at");
  }
  return company;
}

std::string Text(const Char* text) { return platform::Utf16ToUtf8(text); }

// Each setting as a session finds it, "(none)" where it cannot be read.
Settings ReadSettings(ISyncEngine& session) {
  Settings settings;
  for (int setting = kMainSystem; setting <= kMailFolders; ++setting) settings[Setting(setting)] = "(none)";
  Char text[300] = {};
  int32_t size = std::size(text);
  Guid main_system{};
  if (Succeeded(session.GetMainSystem(&main_system, text, &size))) settings[kMainSystem] = Text(text);

  if (const Owned<ISectionData> data = SectionData(session)) {
    size = std::size(text);
    if (Succeeded(data->GetSystemName(text, &size))) settings[kPartner] = Text(text);
    uint32_t enabled = 0;
    if (Succeeded(data->GetEnabled(&enabled))) settings[kEnabled] = std::to_string(enabled);
    int16_t direction = 0;
    if (Succeeded(data->GetDirection(&direction))) settings[kDirection] = std::to_string(direction);
    ISyncSummarySettings* summary = nullptr;
    int32_t count = 0;
    if (Succeeded(data->GetSummarySettings(&summary))) {
      if (Succeeded(summary->GetMaxCount(&count))) settings[kSummaryCount] = std::to_string(count);
      summary->Release();
    }
  }
  size = std::size(text);
  if (Succeeded(session.GetSectionFileName(&kPhone.class_id, kAddresses, text, &size))) {
    settings[kFileName] = Text(text);
  }
  if (Succeeded(session.BeginConnectorSession(&kPhone.class_id, kRoleOptions))) {
    std::string options;
    for (const Char* name : {u"View", u"Sort order"}) {
      size = std::size(text);
      const Result got =
          session.GetConnectorOptionByName(&kPhone.class_id, AddressesType(session), 0, name, text, &size);
      options += (Succeeded(got) ? Text(text) : "(none)") + ';';
    }
    settings[kOptions] = options;
    IgnoreFailure(session.EndConnectorSession(&kPhone.class_id, kRoleOptions),
                  "in a run with failing calls, an absent answer is what is looked at");
  }
  Owned<IFieldMap> map;
  const Result got_map = session.GetFieldMap(kAddresses, Out(map));
  Owned<IConnectorField> company;
  int32_t index = -2;
  if (Succeeded(got_map) && (company = CompanyField(*map)) && Succeeded(map->GetMappedIndex(company.get(), &index))) {
    settings[kCompanyMapping] = index < 0 ? "unmapped" : "mapped";
  }
  if (const Owned<ISectionData> data = SectionData(session, kMail)) {
    size = std::size(text);
    if (Succeeded(data->GetSystemName(text, &size))) settings[kMailPartner] = Text(text);
  }
  Owned<IFolderMap> folders;
  const Result got_folders = session.GetFolderMap(kMail, Out(folders));
  int32_t complete = 0;
  if (Succeeded(got_folders) && Succeeded(folders->HasMappings(&complete))) {
    settings[kMailFolders] = complete ? "mapped" : "unmapped";
  }
  return settings;
}

[[nodiscard]] Result EditSection(ISyncEngine& session, int16_t direction, int32_t summary_count) {
  const Owned<ISectionData> data = SectionData(session);
  if (!data) return E_FAIL;
  ISyncSummarySettings* summary = nullptr;
  Result result = data->GetSummarySettings(&summary);
  if (Succeeded(result)) {
    result = summary->SetMaxCount(summary_count);
    summary->Release();
  }
  if (Succeeded(result)) result = data->SetEnabled(1);
  if (Succeeded(result)) result = data->SetDirection(direction);
  return Succeeded(result) ? session.SetSectionData(kAddresses, data.get(), nullptr) : result;
}

[[nodiscard]] Result SetOption(ISyncEngine& session, const Char* name, const Char* value) {
  const Result begun = session.BeginConnectorSession(&kPhone.class_id, kRoleOptions);
  if (Failed(begun)) return begun;
  const Result set = session.SetConnectorOptionByName(&kPhone.class_id, AddressesType(session), 0, name, value);
  const Result ended = session.EndConnectorSession(&kPhone.class_id, kRoleOptions);
  return Failed(set) ? set : ended;
}

// Unmaps the company field, or brings back the default correspondence.
[[nodiscard]] Result EditFieldMap(ISyncEngine& session, bool unmap_company) {
  Owned<IFieldMap> map;
  Result result = session.GetFieldMap(kAddresses, Out(map));
  if (Succeeded(result) && unmap_company) {
    const Owned<IConnectorField> company = CompanyField(*map);
    result = company ? map->UnmapField(company.get()) : E_FAIL;
  } else if (Succeeded(result)) {
    result = map->ResetToDefault();
  }
  int32_t saved = 0;
  if (Succeeded(result)) result = map->Save(&saved);
  return Succeeded(result) && saved != 1 ? E_FAIL : result;  // the map answers success when it cannot be stored
}

[[nodiscard]] Result MapMailFolders(ISyncEngine& session) {
  Owned<IFolderMap> map;
  Result result = session.GetFolderMap(kMail, Out(map));
  if (Succeeded(result)) result = map->SetDefaultMappings();
  int32_t saved = 0;
  if (Succeeded(result)) result = map->Save(&saved);
  return Succeeded(result) && saved != 1 ? E_FAIL : result;
}

[[nodiscard]] Result Synchronize(ISyncEngine& session) { return session.Synchronize(kAddresses, nullptr); }
[[nodiscard]] Result Shutdown(ISyncEngine& session) { return session.Shutdown(); }

// Sets up a new configuration, in which Desk sends its addresses to Phone without the company, and synchronizes it.
const std::vector<Step> kSetUp = {
    {"Initialize", nullptr, {}},
    {"UpdateTables", [](ISyncEngine& s) { return s.UpdateTables(nullptr, &standin::kSampleCategories); }, {}},
    {"SetMainSystem", [](ISyncEngine& s) { return s.SetMainSystem(&kDesk.class_id); }, {kMainSystem}},
    {"SetSectionConnector",
     [](ISyncEngine& s) { return s.SetSectionConnector(kAddresses, &kPhone.class_id); },
     {kPartner}},
    {"SetSectionData",
     [](ISyncEngine& s) { return EditSection(s, kSectionDirectionToPartner, 3); },
     {kEnabled, kDirection, kSummaryCount}},
    {"SetSectionFileName",
     [](ISyncEngine& s) { return s.SetSectionFileName(&kPhone.class_id, kAddresses, u"Büro.txt"); },
     {kFileName}},
    {"SetConnectorOptionByName", [](ISyncEngine& s) { return SetOption(s, u"View", u"Cards"); }, {kOptions}},
    {"FieldMap::Save", [](ISyncEngine& s) { return EditFieldMap(s, true); }, {kCompanyMapping}},
    {"Synchronize", Synchronize, {}},
    {"Shutdown", Shutdown, {}},
};

// Changes those settings, pairs the mail with its folders, and synchronizes the addresses in both directions. The
// connector's options file keeps the view and gets a sort order.
const std::vector<Step> kChange = {
    {"Initialize", nullptr, {}},
    {"SetSectionData",
     [](ISyncEngine& s) { return EditSection(s, kSectionDirectionTwoWay, 5); },
     {kDirection, kSummaryCount}},
    {"SetSectionFileName",
     [](ISyncEngine& s) { return s.SetSectionFileName(&kPhone.class_id, kAddresses, u"Zweites.txt"); },
     {kFileName}},
    {"SetConnectorOptionByName", [](ISyncEngine& s) { return SetOption(s, u"Sort order", u"Descending"); }, {kOptions}},
    {"FieldMap::Save", [](ISyncEngine& s) { return EditFieldMap(s, false); }, {kCompanyMapping}},
    {"SetSectionConnector (mail)",
     [](ISyncEngine& s) { return s.SetSectionConnector(kMail, &kPhone.class_id); },
     {kMailPartner}},
    {"FolderMap::Save", MapMailFolders, {kMailFolders}},
    {"Synchronize", Synchronize, {}},
    {"Shutdown", Shutdown, {}},
};

class FailedWritesTest : public SystemFixture {
 protected:
  struct Run {
    std::vector<Result> results;
    int failed_step = -1;  // the step during which the write failed
    std::string failed_file;
    std::vector<std::string> files;  // of each write
  };

  // Runs a session on the configuration in `folder`, whose `fail_at`-th call of the kind fails (none for 0).
  Run RunSession(const TempFolder& folder, const std::vector<Step>& steps, int fail_at,
                 FailingCall kind = FailingCall::kWrite) const {
    const ScopedTemporaryFolder temporary(folder.Path("temporary"));  // on the same disk
    ISyncEngine* const session = NewSession().release();
    Run run;
    {
      const ScopedFailingWrite disk(folder.path(), fail_at, kind);
      for (size_t step = 0; step < steps.size(); ++step) {
        // A host may go on after a failure: what a step needs and has not got, it must refuse.
        run.results.push_back(steps[step].run
                                  ? steps[step].run(*session)
                                  : session->Initialize(u"Work", folder.WidePath().c_str(), kDefaultLanguageId));
        if (run.failed_step < 0 && !disk.failed_file().empty()) run.failed_step = static_cast<int>(step);
      }
      run.failed_file = disk.failed_file();
      run.files = disk.files();
    }
    session->Release();
    return run;
  }

  static void WriteStores(const TempFolder& folder) {
    folder.Write(kDeskStore, "_UniqueID: 1\nFirst Name: Ada\nLast Name: Lovelace\nCompany: Engines\n");
    folder.Write(kPhoneStore, "_UniqueID: 7\nGiven Name: Grace\nSurname: Hopper\n");
    folder.Write("desk/mail/Inbox/messages.txt", "Subject: Hello\n");
    folder.Write("phone/mail/Inbox/messages.txt", "Title: Hi back\n");
    folder.Write("temporary/.keep", "");
  }

  // Sets up the configuration, without failures, before `kChange`.
  void SetUpConfiguration(const TempFolder& folder) const {
    WriteStores(folder);
    const Run run = RunSession(folder, kSetUp, 0);
    ASSERT_EQ(run.results.back(), kOk);
    std::string text = folder.Read(kDeskStore);
    folder.Write(kDeskStore, text.replace(text.find("Engines"), 7, "Analytical Engines"));
  }

  Settings ReadSettingsIn(const TempFolder& folder, Result* opened) const {
    const EngineSession session = NewSession();
    *opened = session->Initialize(u"Work", folder.WidePath().c_str(), kDefaultLanguageId);
    return Succeeded(*opened) ? ReadSettings(*session) : Settings{};
  }

  // What is wrong with the configuration in `folder` after a disturbed session, a line for each fault, each beginning
  // with `where`: it must open, every setting whose step was done must be there, and each other setting must be as it
  // was before (when there was a configuration) or as it was to become; the stores must have lost and doubled nothing.
  std::string Judge(const TempFolder& folder, const std::vector<Step>& steps, const std::vector<bool>& done,
                    const Settings& before, const Settings& after, const std::string& where) const {
    Result opened = kOk;
    const Settings found = ReadSettingsIn(folder, &opened);
    if (Failed(opened)) return where + "the configuration does not open: " + std::to_string(opened) + '\n';
    std::string faults;
    for (size_t step = 0; step < steps.size(); ++step) {
      for (const Setting setting : steps[step].sets) {
        const std::string& value = found.at(setting);
        if (value == after.at(setting)) continue;
        if (done[step]) {
          faults += where + kSettingNames[setting] + " \"" + value + "\", though it was saved\n";
        } else if (!before.empty() && value != before.at(setting)) {
          faults += where + kSettingNames[setting] + " \"" + value + "\", which is neither old nor new\n";
        }
      }
    }
    const std::string desk = folder.Read(kDeskStore);
    const std::string phone = folder.Read(kPhoneStore);
    if (desk.find("Lovelace") == std::string::npos || phone.find("Hopper") == std::string::npos) {
      faults += where + "a store has lost a record of its own\n";
    }
    if (phone.find("Lovelace") != phone.rfind("Lovelace") || desk.find("Hopper") != desk.rfind("Hopper")) {
      faults += where + "a record is doubled\n";
    }
    return faults;
  }

  // Makes each call of the kind in `steps` fail in turn; gives what went wrong, a line for each call.
  // Past `most` calls, a spread of that many.
  std::string FailEachCall(const std::vector<Step>& steps, const std::function<void(const TempFolder&)>& prepare,
                           const std::vector<Result>& expected, FailingCall kind = FailingCall::kWrite,
                           int most = 1'000'000) {
    // Without a failure: what each step answers, any other answer saying that the step was not done in full (for one,
    // SetSectionConnector answers the success SE_S_ENGINE_CODE_112 when there is no partner to pair with); the
    // settings before, when there is a configuration, and after; and the writes.
    Settings before;
    Settings after;
    std::vector<std::string> files;
    std::vector<Result> undisturbed;
    {
      const TempFolder folder;
      prepare(folder);
      Result opened = kOk;
      if (folder.Has("Work.cfg")) before = ReadSettingsIn(folder, &opened);
      const Run run = RunSession(folder, steps, 0, kind);
      undisturbed = run.results;
      files = run.files;
      after = ReadSettingsIn(folder, &opened);
    }
    EXPECT_EQ(undisturbed, expected);
    EXPECT_GT(files.size(), kind == FailingCall::kRemove ? 0u : 3u) << kCallNames[static_cast<int>(kind)];

    std::string faults;
    const int calls = static_cast<int>(files.size());
    for (int fail_at = 1; fail_at <= calls; fail_at += std::max(1, calls / most)) {
      const TempFolder folder;
      prepare(folder);
      const Run run = RunSession(folder, steps, fail_at, kind);
      if (run.failed_file.empty()) continue;  // this session wrote less
      const char* const step_name = steps[run.failed_step].name;
      // A temporary copy is named for the file that it replaces when its write succeeds.
      const std::string file = run.failed_file.find("/~") == std::string::npos ? run.failed_file : files[fail_at - 1];
      const std::string where = kCallNames[static_cast<int>(kind)] + (" " + std::to_string(fail_at)) + " in " +
                                step_name + " to " +
                                file.substr(file.find_last_of('/', file.find_last_of('/') - 1) + 1) + ": ";
      const auto done = [&](size_t step) { return run.results[step] == undisturbed[step]; };

      bool reported = false;
      for (size_t step = run.failed_step; step < steps.size(); ++step) reported = reported || !done(step);
      if (!reported && !IsDispensable(kind, file, step_name)) faults += where + "not reported\n";

      std::vector<bool> done_steps;
      for (size_t step = 0; step < steps.size(); ++step) done_steps.push_back(done(step));
      faults += Judge(folder, steps, done_steps, before, after, where);
    }
    return faults;
  }
};

const std::vector<Result> kSetUpResults = {SE_S_ENGINE_CODE_112, kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk};
const std::vector<Result> kChangeResults = {kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk};
constexpr FailingCall kOtherCalls[] = {FailingCall::kFlush, FailingCall::kRename, FailingCall::kRemove,
                                       FailingCall::kOpen};
constexpr int kSpread = 30;  // calls of each other kind, so that the suite stays within minutes

TEST_F(FailedWritesTest, WhileSettingUpAndSynchronizing) {
  EXPECT_EQ(FailEachCall(kSetUp, WriteStores, kSetUpResults), "");
}

TEST_F(FailedWritesTest, WhileChangingTheSettingsAndSynchronizing) {
  EXPECT_EQ(
      FailEachCall(kChange, [this](const TempFolder& folder) { SetUpConfiguration(folder); }, kChangeResults), "");
}

// A flush, a rename, a removal or an opening that fails is as much a lost write as a write that fails.
TEST_F(FailedWritesTest, OtherFailedCallsWhileSettingUpAndSynchronizing) {
  for (const FailingCall kind : kOtherCalls) {
    EXPECT_EQ(FailEachCall(kSetUp, WriteStores, kSetUpResults, kind, kSpread), "");
  }
}

// A change of the settings removes nothing. A failed opening of the profile while a folder map loads is left out: the
// pairs it would read are replaced in any case, and the opening that stores them reports its own failure.
TEST_F(FailedWritesTest, OtherFailedCallsWhileChangingTheSettingsAndSynchronizing) {
  for (const FailingCall kind : {FailingCall::kFlush, FailingCall::kRename}) {
    EXPECT_EQ(
        FailEachCall(
            kChange, [this](const TempFolder& folder) { SetUpConfiguration(folder); }, kChangeResults, kind, kSpread),
        "");
  }
}

// A profile that cannot be opened is a failure, not a configuration that is missing or has never synchronized.
TEST_F(FailedWritesTest, AProfileThatCannotBeOpenedIsNoMissingConfiguration) {
  const TempFolder folder;
  SetUpConfiguration(folder);
  const ScopedTemporaryFolder temporary(folder.Path("temporary"));
  const EngineSession session = NewSession();
  ASSERT_EQ(session->Initialize(u"Work", folder.WidePath().c_str(), kDefaultLanguageId), kOk);
  uint32_t count = 0;
  ASSERT_EQ(session->GetSectionCount(&count), kOk);
  Owned<ISyncStatus> status;
  ASSERT_EQ(session->GetSyncStatus(Out(status)), kOk);
  status.reset();

  // Each opening of the folder lock's file or of the profile, in turn.
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    const ScopedFailingWrite disk(folder.path(), fail_at, FailingCall::kOpen);
    const Result counted = session->GetSectionCount(&count);
    if (disk.failed_file().empty()) break;
    EXPECT_TRUE(Failed(counted) && counted != SE_E_NO_SYSTEM_RECORD) << ResultName(counted);
  }
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    const ScopedFailingWrite disk(folder.path(), fail_at, FailingCall::kOpen);
    const Result got_status = session->GetSyncStatus(Out(status));
    status.reset();
    if (disk.failed_file().empty()) break;
    EXPECT_TRUE(Failed(got_status) && got_status != SE_E_NO_SYNC_STATUS) << ResultName(got_status);
  }
  EXPECT_EQ(session->GetSectionCount(&count), kOk);

  // Nor is it a first setup cut short, which a host begins again and so pairs every section anew over its settings.
  ASSERT_EQ(session->Shutdown(), kOk);
  int profile_failures = 0;
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    Result initialized = kOk;
    std::string failed_file;
    {
      const ScopedFailingWrite disk(folder.path(), fail_at, FailingCall::kOpen);
      initialized = session->Initialize(u"Work", folder.WidePath().c_str(), kDefaultLanguageId);
      failed_file = disk.failed_file();
    }
    if (Succeeded(initialized)) {
      ASSERT_EQ(session->Shutdown(), kOk);
    }
    if (failed_file.empty()) break;
    if (!failed_file.ends_with(".zpf")) continue;
    ++profile_failures;
    EXPECT_TRUE(Failed(initialized)) << ResultName(initialized);
  }
  EXPECT_GT(profile_failures, 0);
  EXPECT_EQ(session->Initialize(u"Work", folder.WidePath().c_str(), kDefaultLanguageId), kOk);
}

// A host is told that the disk is full, not that something unnamed went wrong: every write that fails for want of room
// and is not dispensable makes its step answer a disk-full code.
TEST_F(FailedWritesTest, AFullDiskIsNamedByInitializeAndUpdateTables) {
  const std::vector<Step> steps(kSetUp.begin(), kSetUp.begin() + 2);
  std::vector<std::string> files;  // of each write, a temporary copy named for the file that it replaced
  {
    const TempFolder folder;
    WriteStores(folder);
    files = RunSession(folder, steps, 0).files;
  }
  std::string faults;
  for (int fail_at = 1; fail_at <= static_cast<int>(files.size()); ++fail_at) {
    const TempFolder folder;
    WriteStores(folder);
    const Run run = RunSession(folder, steps, fail_at);
    if (run.failed_file.empty()) continue;
    const Result answer = run.results[run.failed_step];
    if (answer == STG_E_MEDIUMFULL || answer == SE_E_DATA_DISK_FULL) continue;
    if (Succeeded(answer) && IsDispensable(FailingCall::kWrite, files[fail_at - 1], steps[run.failed_step].name)) {
      continue;
    }
    faults += "write " + std::to_string(fail_at) + " in " + steps[run.failed_step].name + " to " + run.failed_file +
              ": " + ResultName(answer) + '\n';
  }
  EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace zrbond::test

namespace zrbond::test {
namespace {

// A file system of its own in place of a folder's content, for a scope.
class ScopedSmallDisk {
 public:
  ScopedSmallDisk(const std::string& folder, const char* size) : folder_(folder) {
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) error_ = std::strerror(errno);
  }
  ScopedSmallDisk(const ScopedSmallDisk&) = delete;
  ScopedSmallDisk& operator=(const ScopedSmallDisk&) = delete;
  ~ScopedSmallDisk() {
    if (error_.empty()) umount2(folder_.c_str(), MNT_DETACH);
  }

  // Why the file system could not be made; empty when it was.
  const std::string& error() const { return error_; }

  // Leaves no more than `free` bytes for anything else, with a file that is removed at the end of the scope.
  void Fill(const TempFolder& folder, size_t free) const {
    struct statvfs status = {};
    ASSERT_EQ(statvfs(folder_.c_str(), &status), 0);
    const size_t available = static_cast<size_t>(status.f_bavail) * status.f_frsize;
    if (available > free) folder.Write("filler", std::string(available - free, '\0'));
  }

 private:
  std::string folder_;
  std::string error_;
};

// The disk fills up for real, with from nothing to a good part of what the session writes still free: every session
// that could not do its work must say so, and the next session must find the configuration as the session left it.
TEST_F(FailedWritesTest, ARealFullDiskWhileSettingUpAndSynchronizing) {
  if (geteuid() != 0) GTEST_SKIP() << "a real full disk needs a file system of its own, which only root can mount";
  std::vector<Result> undisturbed;
  Settings after;
  {
    const TempFolder folder;
    const ScopedSmallDisk disk(folder.path(), "4m");
    if (!disk.error().empty()) GTEST_SKIP() << "no small file system can be mounted here: " << disk.error();
    WriteStores(folder);
    undisturbed = RunSession(folder, kSetUp, 0).results;
    Result opened = kOk;
    after = ReadSettingsIn(folder, &opened);
  }
  ASSERT_EQ(undisturbed, kSetUpResults);

  std::string faults;
  for (size_t free = 0; free <= 480 * 1024; free += 32 * 1024) {
    const TempFolder folder;
    const ScopedSmallDisk disk(folder.path(), "4m");
    ASSERT_EQ(disk.error(), "");
    WriteStores(folder);
    disk.Fill(folder, free);
    const Run run = RunSession(folder, kSetUp, 0);
    std::vector<bool> done;
    for (size_t step = 0; step < kSetUp.size(); ++step) done.push_back(run.results[step] == undisturbed[step]);
    if (folder.Has("filler")) {
      ASSERT_EQ(unlink(folder.Path("filler").c_str()), 0);
    }
    faults += Judge(folder, kSetUp, done, {}, after, std::to_string(free / 1024) + " KB free: ");
  }
  EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace zrbond::test
