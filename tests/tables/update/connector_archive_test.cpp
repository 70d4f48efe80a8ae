#include "tables/update/connector_archive.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

using Check = ConnectorArchive::Check;

const std::string kClass = "{A1FA0000-0000-4000-8000-0000000000AB}";

class Archive : public testing::Test {
 protected:
  Archive() { Register(server_); }

  void Register(const std::string& server) { registry_.Set("CLSID\\" + kClass + "\\InprocServer32", "", server); }

  static std::string Stamp(const std::string& path) {
    platform::FileInfo info;
    EXPECT_EQ(platform::QueryFile(path, &info), platform::Error::kOk);
    return std::to_string(info.write_time) + std::to_string(info.size);
  }

  void Load(const std::string& text) { archive_.Read(folder_.Write("tables.caf", text)); }

  std::string Saved() {
    EXPECT_EQ(archive_.Write(folder_.Path("tables.caf")), platform::Error::kOk);
    return folder_.Read("tables.caf");
  }

  TempFolder folder_;
  ScopedRegistry registry_;
  std::string server_ = folder_.Write("the server.dll", "12345");
  std::string tracked_ = folder_.Write("the tables.txt", "1234567");
  ConnectorArchive archive_;
};

TEST_F(Archive, NameReplacesTheLastThreeCharacters) {
  EXPECT_EQ(MakeArchiveName("Tables.ztb"), "Tables.caf");
  EXPECT_EQ(MakeArchiveName("a.\xC3\xA9tb"), "a.caf");
  EXPECT_EQ(MakeArchiveName("ztb"), std::nullopt);
}

TEST_F(Archive, WritesItsKeptLinesBeforeTheNewEntries) {
  const std::string other = "{BE7A0000-0000-4000-8000-0000000000CD}";
  registry_.Set("CLSID\\" + other + "\\InprocServer32", "", server_);
  Load("1 {first} x \r\n1 " + kClass + " elsewhere.dll \r\n2 {third} y \r\ncut sh");
  ASSERT_EQ(archive_.AddEntry(tracked_, other), kTableOk);
  ASSERT_EQ(archive_.CheckEntry(kClass), Check::kChanged);  // its line is rewritten, and stays a kept one
  archive_.RemoveLine("x");
  archive_.RemoveLine("{FIRST}");
  archive_.RemoveLine(other);
  EXPECT_EQ(Saved(), "2 {third} y \r\n" + Stamp(server_) + ' ' + kClass + ' ' + server_ + " \r\n" + Stamp(tracked_) +
                         ' ' + other + ' ' + server_ + ' ' + tracked_ + "\r\n");

  EXPECT_EQ(archive_.AddEntry(folder_.Path("missing"), kClass), kTableNotOpened);
  EXPECT_EQ(archive_.AddEntry("", "{unregistered}"), TableErrorFromPlatform(platform::Error::kFileNotFound));
}

TEST_F(Archive, TellsWhetherAConnectorHasChanged) {
  const std::string lower_class = " {a1fa0000-0000-4000-8000-0000000000ab} ";
  const std::pair<std::string, Check> lines[] = {
      {Stamp(server_) + lower_class + server_ + ' ', Check::kUnchanged},
      {Stamp(tracked_) + lower_class + server_ + ' ' + tracked_, Check::kUnchanged},
      {Stamp(server_) + lower_class + server_ + ' ' + tracked_, Check::kChanged},
      {Stamp(server_) + '0' + lower_class + server_ + ' ', Check::kChanged},
      {Stamp(server_) + lower_class + server_ + ".moved ", Check::kChanged},
      {Stamp(server_) + lower_class + server_ + " missing", Check::kChanged},
      {Stamp(server_) + lower_class, Check::kChanged}};
  for (const auto& [line, expected] : lines) {
    Load(line + "\r\n");
    EXPECT_EQ(archive_.CheckEntry(kClass), expected) << line;
  }
}

TEST_F(Archive, ChangedLineIsBroughtUpToDateButAnUnregisteredOneStays) {
  const std::string line = "1 " + kClass + " elsewhere.dll \r\n";
  Load(line);
  ASSERT_EQ(archive_.CheckEntry(kClass), Check::kChanged);
  EXPECT_EQ(archive_.CheckEntry(kClass), Check::kUnchanged);

  registry_.RemoveKey("CLSID\\" + kClass);
  Load(line);
  EXPECT_EQ(archive_.CheckEntry(kClass), Check::kNotRegistered);
  EXPECT_EQ(Saved(), line);
}

}  // namespace
}  // namespace zrbond::test
