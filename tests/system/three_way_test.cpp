// Three-way synchronizations of Desk's addresses with Phone's and Tablet's, through the public interfaces.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

const int32_t kAddresses = kDesk.sections.addresses;

// Where each connector keeps its addresses, and the Names of the two fields that the tests follow.
struct Store {
  const char* path;
  const char* last_name;
  const char* mobile;
};
constexpr Store kDeskStore = {"Trio/desk/addresses.txt", "Last Name", "Mobile Phone"};
constexpr Store kPhoneStore = {"Trio/phone/addresses.txt", "Surname", "Cell"};
constexpr Store kTabletStore = {"Trio/tablet/addresses.txt", "Family Name", "Mobile Number"};
constexpr Store kStores[] = {kDeskStore, kPhoneStore, kTabletStore};

using StoreRecords = std::vector<std::map<std::string, std::string>>;

// A store's text: "Name: value" lines, a blank line after each record.
StoreRecords Parse(const std::string& text) {
  StoreRecords records(1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.empty()) {
      if (!records.back().empty()) records.emplace_back();
      continue;
    }
    if (line.front() == '#') continue;
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) records.back()[line.substr(0, colon)] = line.substr(colon + 2);
  }
  if (records.back().empty()) records.pop_back();
  return records;
}

class ThreeWayTest : public SystemFixture {
 protected:
  // Makes the two configurations from nothing: Desk's addresses with Phone's in one, with Tablet's in the other.
  void SetUp() override {
    three_way_ = NewThreeWaySession();
    ASSERT_EQ(Initialize(), kOk);
    ASSERT_EQ(three_way_->UpdateTables(&standin::kSampleCategories), kOk);
    ASSERT_EQ(three_way_->SetMainSystem(&kDesk.class_id), kOk);
    Char path[260];
    Char names[2][260];
    int32_t sizes[3] = {260, 260, 260};
    ASSERT_EQ(three_way_->GetConfigurationNames(path, &sizes[0], names[0], &sizes[1], names[1], &sizes[2]), kOk);
    ASSERT_EQ(three_way_->Uninitialize(), kOk);

    for (const auto& [name, partner] : {std::pair(names[0], &kPhone), std::pair(names[1], &kTablet)}) {
      EngineSession session = NewSession();
      ASSERT_EQ(session->Initialize(name, path, kDefaultLanguageId), kOk);
      ASSERT_EQ(session->SetSectionConnector(kAddresses, &partner->class_id), kOk);
      EditSection(*session, kAddresses, [](ISectionData& data) {
        const Result direction = data.SetDirection(kSectionDirectionTwoWay);
        return Failed(direction) ? direction : data.SetEnabled(1);
      });
      ASSERT_EQ(session->Shutdown(), kOk);
    }
    ASSERT_EQ(Initialize(), kOk);
  }

  [[nodiscard]] Result Initialize() {
    return three_way_->Initialize(u"Trio", folder_.WidePath().c_str(), kDefaultLanguageId);
  }

  StoreRecords Records(const Store& store) const { return Parse(folder_.Read(store.path)); }

  // Each record's last name and mobile number, as "Lovelace 111".
  std::vector<std::string> Contents(const Store& store) const {
    std::vector<std::string> contents;
    for (auto& record : Records(store)) contents.push_back(record[store.last_name] + " " + record[store.mobile]);
    std::ranges::sort(contents);
    return contents;
  }

  // Replaces the first `from` in a store's text.
  void EditStore(const Store& store, const std::string& from, const std::string& to) {
    std::string text = folder_.Read(store.path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    folder_.Write(store.path, text.replace(at, from.size(), to));
  }

  // Removes the record whose text holds `line`.
  void DeleteRecord(const Store& store, const std::string& line) {
    std::string text = folder_.Read(store.path);
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    const size_t begin = text.rfind("\n\n", at);
    const size_t end = text.find("\n\n", at);
    const size_t from = begin == std::string::npos ? 0 : begin + 2;
    text.erase(from, (end == std::string::npos ? text.size() : end + 2) - from);
    folder_.Write(store.path, text);
  }

  std::vector<std::string> StoreTexts() const {
    std::vector<std::string> texts;
    for (const Store& store : kStores) texts.push_back(folder_.Read(store.path));
    return texts;
  }

  ThreeWaySession three_way_;
};

TEST_F(ThreeWayTest, BringsAChangeOnEachOfTheThreeToAllThreeInOneRun) {
  ASSERT_EQ(three_way_->ValidateConfiguration(), kOk);
  folder_.Write(kDeskStore.path,
                "Last Name: Lovelace\nFirst Name: Ada\nMobile Phone: 111\n\n"
                "Last Name: Turing\nFirst Name: Alan\nMobile Phone: 222\n");
  ASSERT_EQ(three_way_->Synchronize(kAddresses), kOk);
  for (const Store& store : kStores) {
    EXPECT_THAT(Contents(store), ElementsAre("Lovelace 111", "Turing 222")) << store.path;
  }

  EditStore(kDeskStore, "Mobile Phone: 111", "Mobile Phone: 999");
  folder_.Write(kPhoneStore.path, folder_.Read(kPhoneStore.path) + "\nSurname: Hopper\nGiven Name: Grace\nCell: 333\n");
  DeleteRecord(kTabletStore, "Family Name: Turing");
  ASSERT_EQ(three_way_->Synchronize(kAddresses), kOk);
  for (const Store& store : kStores) {
    EXPECT_THAT(Contents(store), ElementsAre("Hopper 333", "Lovelace 999")) << store.path;
  }

  const std::vector<std::string> before = StoreTexts();
  ASSERT_EQ(three_way_->Synchronize(kAddresses), kOk);
  EXPECT_EQ(StoreTexts(), before);

  // Each partner has a history of its own beside the first configuration's, and no pass leaves a status.
  std::vector<std::string> names;
  ASSERT_EQ(platform::ListFolder(folder_.Path("Trio/Trio_1"), &names), platform::Error::kOk);
  EXPECT_THAT(names, testing::IsSupersetOf({"3way-desk-phone-addresses.zhf", "3way-desk-tablet-addresses.zhf"}));
  EXPECT_THAT(names, testing::Not(testing::Contains("SyncStatus.stg")));
}

TEST_F(ThreeWayTest, ReportsAFailedPassAndCompletesTheNextRun) {
  folder_.Write(kDeskStore.path, "Last Name: Lovelace\nMobile Phone: 111\n");
  folder_.Write(kTabletStore.path, "Family Name: Hopper\nMobile Number: 333\nNo Such Field: x\n");
  EXPECT_EQ(three_way_->Synchronize(kAddresses), SE_E_CONNECTOR_ERROR_REPORTED);
  // The first pass was done before the second failed.
  EXPECT_THAT(Contents(kPhoneStore), ElementsAre("Lovelace 111"));

  EditStore(kTabletStore, "No Such Field: x\n", "");
  ASSERT_EQ(three_way_->Synchronize(kAddresses), kOk);
  for (const Store& store : kStores) {
    EXPECT_THAT(Contents(store), ElementsAre("Hopper 333", "Lovelace 111")) << store.path;
  }
}

}  // namespace
}  // namespace zrbond::test
