// The mail sections of Desk (the main side) and Phone, with a few folders on disk.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "connectors/folders/folder_map.h"
#include "platform/file.h"
#include "platform/text.h"
#include "runtime/profile/profile.h"
#include "support/connectors_fixture/open_configuration.h"
#include "zrbond/connectors.h"
#include "zrbond/owned.h"

namespace zrbond::test {

// size goes in as the capacity of the buffer, which leaves room for names of up to 63 units.
inline std::string NameOf(IFolder& folder) {
  Char name[64] = {};
  int32_t size = std::size(name);
  EXPECT_EQ(folder.GetName(name, &size), kOk);
  return platform::Utf16ToUtf8(name);
}

inline Owned<IFolder> ItemOf(IFolderList& list, int32_t index) {
  Owned<IFolder> folder;
  EXPECT_EQ(list.GetItem(index, Out(folder)), kOk);
  return folder;
}

// The names with blanks between them, and a star behind each preferred or primary folder.
inline std::string Names(IFolderList& list) {
  int32_t count = 0;
  EXPECT_EQ(list.GetCount(&count), kOk);
  std::string names;
  for (int32_t index = 0; index < count; ++index) {
    const Owned<IFolder> folder = ItemOf(list, index);
    uint32_t flags = 0;
    EXPECT_EQ(folder->GetFlags(&flags), kOk);
    names += (index == 0 ? "" : " ") + NameOf(*folder) + (flags & kFolderPreferred ? "*" : "");
  }
  return names;
}

class FolderFixture : public ConnectorsFixture {
 protected:
  // A side that is not named here gets a section with file access in place of its folders.
  enum class FoldersOn { kBothSides, kMainSide, kOtherSide, kNeitherSide };

  static constexpr int32_t kMail = standin::kDesk.sections.mail;

  // Googletest does not allow ASSERT macros in a constructor, so a failed step here is recorded
  // and the rest still runs. OpenMap comes last because the profile must exist by then.
  FolderFixture() {
    // A path brings its parents with it, so Archive and Box/Deep are folders that tests can map as
    // well.
    MakeMailFolders(standin::kDesk, {"Archive/Old", "Inbox", "Sent"});
    MakeMailFolders(standin::kPhone, {"Box/Deep/Deeper", "Box/Flat", "Inbox", "Notes", "Sent"});
    CZRXProfile profile(configuration().GetProfilePath());
    profile.main_system_id = standin::kDesk.system_id;
    // Section numbers start at 0, so this count makes the mail section the last one.
    profile.section_count = kMail + 1;
    EXPECT_EQ(profile.CreateZPFFile(), kProfileOk);
    OpenMap();
  }

  // Replaces `map_` by a new map, which knows only what was saved.
  void OpenMap(FoldersOn folders = FoldersOn::kBothSides) {
    // The old map is released before the new one is built, so the two do not exist side by side.
    map_.reset();
    // These are copies. Changing the access type affects the new map and leaves the registered
    // systems as they are.
    System main = SystemOf(standin::kDesk);
    System other = SystemOf(standin::kPhone);
    if (folders == FoldersOn::kOtherSide || folders == FoldersOn::kNeitherSide) {
      main.sections[kMail].AccessType = kSectionAccessFile;
    }
    if (folders == FoldersOn::kMainSide || folders == FoldersOn::kNeitherSide) {
      other.sections[standin::kPhone.sections.mail].AccessType = kSectionAccessFile;
    }
    map_.reset(root().Adopt(std::make_unique<CFolderMapImpl>(kMail, sessions(), configuration(), main, other)));
  }

  // Folders are named by their paths. The empty path gives an empty key, for a side without folders.
  static std::string Key(std::string_view path) { return path.empty() ? "" : standin::FolderKeyOf(path); }
  static int32_t Length(std::string_view path) { return static_cast<int32_t>(Key(path).size()); }

  [[nodiscard]] Result Map(std::string_view main, std::string_view other, bool with_sub_folders = false) {
    // Key returns a temporary string that lives until the end of this statement. The pointers are
    // valid during the call and no longer.
    return map_->MapFoldersById(Key(main).data(), Length(main), Key(other).data(), Length(other), with_sub_folders);
  }

  [[nodiscard]] Result Unmap(std::string_view path, int32_t side) {
    return map_->UnmapFolderById(Key(path).data(), Length(path), side);
  }

  [[nodiscard]] Result SetPrimary(std::string_view path, int32_t side) {
    return map_->SetPrimaryFolderById(Key(path).data(), Length(path), side);
  }

  [[nodiscard]] Result GetPartners(std::string_view main, Owned<IFolderList>& list) {
    return map_->GetMappedFolderById(Key(main).data(), Length(main), Out(list));
  }

  // Any failure reads as "none", so a test that needs the result code calls GetPartners instead.
  std::string Partners(std::string_view main) {
    Owned<IFolderList> list;
    return GetPartners(main, list) == kOk ? Names(*list) : "none";
  }

  std::string Mains() {
    Owned<IFolderList> list;
    const Result result = map_->GetMappedFolderInfos(Out(list));
    return result == kOk ? Names(*list) : "none";
  }

  // From now on `edit` changes every listed folder of this name, on both sides.
  void EditListed(std::string name, std::function<void(FolderInfo&)> edit) {
    host().On(kZRWhatFolders, [this, name = std::move(name), edit = std::move(edit)](FolderRequestBlock* request) {
      const int32_t answer = host().CallStandIn(kZRWhatFolders, request);
      const platform::LockedGlobal reply(*request->reply);
      // Without a reply block there is nothing to edit, and the answer is passed on as it came.
      if (!reply.data()) return answer;
      auto* first = reinterpret_cast<FolderInfo*>(reply.as<uint8_t>() + kFolderListOffset);
      for (FolderInfo& folder : std::span(first, *reply.as<uint32_t>())) {
        if (folder.name == name) edit(folder);
      }
      return answer;
    });
  }

  // Deletes the folder on disk without telling the map, which still holds the pair and finds out
  // when it looks the folder up.
  void RemoveMailFolder(const standin::SampleConnector& connector, const std::string& path) {
    ASSERT_EQ(platform::RemoveFolder(DataPath(connector, "mail/" + path)), platform::Error::kOk);
  }

  Owned<IFolderMap> map_;
};

}  // namespace zrbond::test
