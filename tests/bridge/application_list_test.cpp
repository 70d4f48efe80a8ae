/*
 * Runs GetApplicationList on a real tables file in a temporary folder. A test adds systems with
 * Add and then calls Build, which makes the call, checks that answer, handle and count agree, and
 * copies the entries into entries_ for the test to compare. The registry is replaced for the
 * test's duration, so a companion is registered only where a test does so.
 */
#include "bridge/application_list.h"

#include <gmock/gmock.h>

#include "support/captured_log/captured_log.h"
#include "support/environment.h"
#include "tables/table_database_access.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

using testing::ElementsAre;

constexpr char kCompanion[] = "{0A1B2C3D-0000-4000-8000-0123456789AB}";

// The default translator name matches the zrsdk.fil that SetUp writes, so such a system is listed
// unless the test changes something.
System NewSystem(int16_t id, std::string_view translator_name = "zrsdk") {
  System system;
  system.head.SysID = id;
  system.head.SysAttrib = kSystemEnabled;
  SetFixedText(system.head.XlateName, translator_name);
  SetFixedText(system.head.ICompanionCLSID, kCompanion);
  return system;
}

// The tables lie open in a global block, as the translator keeps them.
class ApplicationListTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("zrsdk.fil", "");
    ASSERT_EQ(ZRTBCreate(folder_.Path("Tables.ztb")), kTableOk);
    ASSERT_EQ(ZRTBOpen(tables(), folder_.Path("Tables.ztb"), kTablesReadWrite), kTableOk);
  }

  // The database lies in raw global memory, so its destructor is called by hand. This body runs
  // before the members are destroyed, while block_ still holds the memory.
  ~ApplicationListTest() override { tables().~TableDatabase(); }

  TableDatabase& tables() { return *block_.as<TableDatabase>(); }

  void Add(const System& system) { ASSERT_EQ(ZRTBAddSystem(tables(), system.head.SysID, system), kTableOk); }

  void RegisterCompanion(const std::string& module_path) {
    registry_.Set(std::string("CLSID\\") + kCompanion + "\\InprocServer32", "", module_path);
  }

  int32_t Build(platform::GlobalHandle tables_handle) {
    // The handle starts as its own address and the count as -1, values that no correct call
    // leaves, so the checks below notice outputs that were not written.
    platform::GlobalHandle handle = &handle;
    int32_t count = -1;
    const int32_t answer = NumberOf(GetApplicationList(folder_.path().c_str(), tables_handle, &handle, &count));
    EXPECT_EQ(handle == nullptr, answer != 0);
    // Success always means at least one entry; an empty list has to be reported as a failure.
    EXPECT_EQ(count == 0, answer != 0);

    const platform::GlobalBlock list(handle);
    // Each entry takes 78 bytes, so two entries need a block of exactly 156.
    EXPECT_EQ(list.size(), count * size_t{78});
    entries_.assign(list.as<TranslatorApplicationEntry>(), list.as<TranslatorApplicationEntry>() + count);
    return answer;
  }

  std::vector<int> ListedIds() const {
    std::vector<int> ids;
    for (const TranslatorApplicationEntry& entry : entries_) ids.push_back(+entry.system_id);
    return ids;
  }

  test::TempFolder folder_;
  test::ScopedRegistry registry_;
  platform::GlobalBlock block_ = platform::GlobalBlock::Allocate(sizeof(TableDatabase));
  std::vector<TranslatorApplicationEntry> entries_;
};

TEST_F(ApplicationListTest, ListsTheEnabledSystemsWhoseTranslatorFileExists) {
  System disabled = NewSystem(3);
  // Sets every bit except the enabled one, so that this bit alone must keep the system out.
  disabled.head.SysAttrib = ~kSystemEnabled;
  for (const System& system : {NewSystem(9, "ZRSDK"), disabled, NewSystem(4, "absent"), NewSystem(2)}) Add(system);
  EXPECT_EQ(Build(block_.handle()), 0);
  // Added as 9, 3, 4, 2, the systems come back in order of their ids. System 9 also shows that
  // ZRSDK finds zrsdk.fil.
  EXPECT_THAT(ListedIds(), ElementsAre(2, 9));
  EXPECT_EQ(platform::GlobalLockCount(block_.handle()), 1u) << "only the test's own";
}

TEST_F(ApplicationListTest, DescribesEachSystem) {
  constexpr int16_t kSystems = 11;
  for (int16_t access_type = 0; access_type < kSystems; ++access_type) {
    // Ids 2 to 12 go with access types 0 to 10, so an entry's position in the list is its access
    // type.
    System system = NewSystem(access_type + 2);
    system.head.AccessType = access_type;
    system.head.SysType = access_type == 1 ? 0 : 5;
    system.head.SysAttrib = 0x80000002;
    SetFixedText(system.head.SysName, "Desk");
    Add(system);
  }
  ASSERT_EQ(Build(block_.handle()), 0);
  ASSERT_EQ(entries_.size(), 11u);

  std::string types, other_accesses, folder_accesses;
  for (const TranslatorApplicationEntry& entry : entries_) {
    types += std::to_string(entry.has_system_type);
    other_accesses += std::to_string(entry.other_access);
    folder_accesses += std::to_string(entry.folder_access);
    EXPECT_EQ(FixedText(entry.name), "Desk");
    EXPECT_EQ(+entry.attributes, 0x80000002);
  }
  // The digit at position n belongs to access type n. The 0 at position 1 is the system whose
  // SysType is 0, and only access type 7 counts as folder access.
  EXPECT_EQ(types, "10111111111");
  EXPECT_EQ(other_accesses, "00111110111");
  EXPECT_EQ(folder_accesses, "00000001000");
}

TEST_F(ApplicationListTest, AnOwnTranslatorFileIsLookedForBesideTheRegisteredModule) {
  Add(NewSystem(2));
  Add(NewSystem(3, "own"));
  Add(NewSystem(4, "moved"));
  folder_.Write("own.fil", "");
  folder_.Write("elsewhere/moved.fil", "");
  EXPECT_EQ(Build(block_.handle()), 0);
  EXPECT_THAT(ListedIds(), ElementsAre(2, 3));

  RegisterCompanion(folder_.Path("elsewhere\\connector.dll"));
  EXPECT_EQ(Build(block_.handle()), 0);
  // All three systems share one companion, so registering it moves the search for each: own.fil is
  // no longer found and moved.fil now is. System 2 stays although elsewhere has no zrsdk.fil.
  EXPECT_THAT(ListedIds(), ElementsAre(2, 4));
}

TEST_F(ApplicationListTest, WithoutAHandleTheTablesFileIsRead) {
  Add(NewSystem(2));
  ASSERT_EQ(ZRTBClose(tables()), kTableOk);
  EXPECT_EQ(Build(nullptr), 0);
  EXPECT_THAT(ListedIds(), ElementsAre(2));

  ASSERT_EQ(platform::RemoveFile(folder_.Path("Tables.ztb")), platform::Error::kOk) << "and closed again";
  TableDatabase missing;
  // The expected number is taken from opening the missing file directly, so the call must pass
  // that answer on unchanged.
  EXPECT_EQ(Build(nullptr), NumberOf(ZRTBOpen(missing, folder_.Path("Tables.ztb"), kTablesRead)));
}

TEST_F(ApplicationListTest, AFailureLeavesNoList) {
  // No system was added yet, and a list without entries is answered with 29.
  EXPECT_EQ(Build(block_.handle()), 29);

  Add(NewSystem(2));
  Add(NewSystem(3));
  // One offset that cannot be right fails the whole call with 49; no partial list is returned.
  TableDatabaseAccess::Of(tables()).system_offsets[2] = INT32_MAX;
  EXPECT_EQ(Build(block_.handle()), 49);

  const test::CapturedLog log;
  platform::GlobalHandle list = nullptr;
  int32_t count = 0;
  // Called directly because Build always passes a folder.
  EXPECT_EQ(NumberOf(GetApplicationList(nullptr, block_.handle(), &list, &count)), 8);
  EXPECT_THAT(log.Text(), testing::EndsWith("Error 0.8 at Dllist line 178\r\n"));
}

}  // namespace
}  // namespace zrbond
