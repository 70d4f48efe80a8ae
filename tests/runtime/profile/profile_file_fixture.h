// A folder for a profile file, with access to the file's streams that does not go through the profile store.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/compound_file.h"
#include "platform/file.h"
#include "profile_bytes.h"
#include "runtime/profile/profile.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::test {

class ProfileFileFixture : public testing::Test {
 protected:
  // Every stream of a file, by its path from the root: "Config_7/Header".
  using Streams = std::map<std::string, Bytes>;

  // Configuration 7, "Desk", with two section pairs.
  static void SetHeader(CZRXProfile& profile) {
    profile.main_system_id = 7;
    profile.main_system_name.Assign("Desk");
    profile.section_count = 2;
  }

  static Streams NewFileStreams() {
    return {{"Version", AsBytes(0x10000010U)},
            {"Config_7/Header", HeaderBytes("Desk", 7, 2)},
            {"Config_7/100", DefaultRecordBytes()},
            {"Config_7/110", DefaultRecordBytes()},
            {"Config_7/111", DefaultRecordBytes()}};
  }

  static Bytes MapHeaderBytes(uint32_t next_file_index) { return Joined({AsBytes(next_file_index), AsBytes(1U)}); }

  void WriteStreams(const Streams& streams) const {
    platform::CompoundFile file;
    ASSERT_EQ(file.Create(path_), kOk);
    for (const auto& [name, bytes] : streams) WriteStream(file.root(), name, bytes);
    ASSERT_EQ(file.Close(), kOk);
  }

  Streams ReadStreams() const {
    platform::CompoundFile file;
    Streams streams;
    EXPECT_EQ(file.Open(path_, platform::StorageAccess::kRead), kOk);
    if (file.is_open()) Collect(file.root(), "", &streams);
    return streams;
  }

  ScopedClock clock_{kProfileTestTime};
  ScopedTimeZone time_zone_{0};
  TempFolder folder_;
  const std::string path_ = folder_.Path("zrbond.zpf");
  CZRXProfile profile_{path_};

 private:
  static void WriteStream(const platform::Storage& storage, const std::string& name, const Bytes& bytes) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) {
      ASSERT_EQ(storage.WriteStream(name, bytes.data(), bytes.size()), kOk);
      return;
    }
    platform::Storage child;
    ASSERT_EQ(storage.OpenOrCreateStorage(name.substr(0, slash), &child), kOk);
    WriteStream(child, name.substr(slash + 1), bytes);
  }

  static void Collect(const platform::Storage& storage, const std::string& prefix, Streams* streams) {
    std::vector<platform::StorageElement> elements;
    ASSERT_EQ(storage.List(&elements), kOk);
    for (const platform::StorageElement& element : elements) {
      if (element.is_storage) {
        platform::Storage child;
        ASSERT_EQ(storage.OpenStorage(element.name, &child), kOk);
        Collect(child, prefix + element.name + "/", streams);
      } else {
        platform::Stream stream;
        ASSERT_EQ(storage.OpenStream(element.name, &stream), kOk);
        ASSERT_EQ(stream.ReadAll(&(*streams)[prefix + element.name]), kOk);
      }
    }
  }
};

}  // namespace zrbond::test
