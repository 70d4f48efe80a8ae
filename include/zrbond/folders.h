// The folders of a connector, and the map that says which of them are synchronized with which.
//
// None of these objects counts references: Release destroys it. An object stops working when the one that handed it out
// is released or the engine shuts down. It then answers SE_E_INVALID_OBJECT_STATE, and must still be released.
// A null pointer where one is required gives SE_E_NULL_POINTER.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

class IFolderList;

// Bits of IFolder::GetFlags.
inline constexpr uint32_t kFolderPreferred = 0x1;  // in a list of mapped folders: the primary folder
inline constexpr uint32_t kFolderHasSubFolders = 0x2;
inline constexpr uint32_t kFolderNotMappable = 0x8;
// Five bits by which connectors mark special kinds of folder. The default pairs join folders of the same kind.
inline constexpr uint32_t kFolderSpecialKinds[] = {0x100, 0x200, 0x400, 0x800, 0x1000};

// The `side` argument of IFolderMap. Every value but 0 names the main side.
inline constexpr int32_t kFolderSideOther = 0;
inline constexpr int32_t kFolderSideMain = 1;

// One folder of a connector.
class IFolder {
 public:
  // Copies the display name. `size` is the buffer's room in characters and becomes the name's length with its
  // terminator, also when the result is SE_E_BUFFER_TOO_SMALL.
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  // The kFolder... bits.
  [[nodiscard]] virtual Result GetFlags(uint32_t* flags) = 0;
  // The section type of the items that the folder holds.
  [[nodiscard]] virtual Result GetSectionType(uint32_t* type) = 0;
  // Copies the opaque key by which the connector knows the folder. `size` is the buffer's room in bytes, at least 1,
  // and becomes the key's length, also when the result is SE_E_BUFFER_TOO_SMALL.
  [[nodiscard]] virtual Result GetId(void* buffer, int32_t* size) = 0;
  // The folder above this one, for the caller to release. SE_E_NO_FOLDER when there is none or it cannot be found.
  [[nodiscard]] virtual Result GetParent(IFolder** parent) = 0;
  // The folders directly below this one, for the caller to release. SE_E_FOLDER_NOT_SELECTABLE when there are none.
  [[nodiscard]] virtual Result GetSubFolders(IFolderList** folders) = 0;
  virtual void Release() = 0;

 protected:
  ~IFolder() = default;
};

// A list of folders. One that holds none answers SE_E_INVALID_OBJECT_STATE.
class IFolderList {
 public:
  [[nodiscard]] virtual Result GetCount(int32_t* count) = 0;
  // A new object for the folder at `index`, for the caller to release. SE_E_INDEX_OUT_OF_RANGE outside the list.
  [[nodiscard]] virtual Result GetItem(int32_t index, IFolder** folder) = 0;
  virtual void Release() = 0;

 protected:
  ~IFolderList() = default;
};

// The folder pairs of one section pair: each mapped folder of the main system has one or more partner folders of the
// other connector. Changes stay in this object until Save; of two maps of one section pair, the last to save wins.
//
// In the names of operations and result codes B is the main side and A the other. One side may have no folders. Its
// section then stands in for them and its key or folder argument may be null; asking for its folders gives
// SE_E_FOLDER_SIDE_B_EMPTY or SE_E_FOLDER_SIDE_A_EMPTY. A key is what IFolder::GetId gives. A folder that its connector
// does not know gives SE_E_CONNECTOR_REQUEST_FAILED, and one that is in no pair SE_E_FOLDER_NOT_MAPPED.
// The caller releases the lists that it is given.
class IFolderMap {
 public:
  // Replaces all pairs: special folders are paired kind by kind, or else the preferred folders of the two sides.
  // After a failure the map holds no pairs.
  [[nodiscard]] virtual Result SetDefaultMappings() = 0;
  // `complete` becomes 1 when there is at least one pair and every mapped main folder has a partner, else 0.
  [[nodiscard]] virtual Result HasMappings(int32_t* complete) = 0;
  // The top-level folders of the main side.
  [[nodiscard]] virtual Result GetFolderListB(IFolderList** folders) = 0;
  // The top-level folders of the other side.
  [[nodiscard]] virtual Result GetFolderListA(IFolderList** folders) = 0;
  // Makes the other folder, and with `with_sub_folders` every usable folder below it, a partner of the main folder.
  // A folder has one main folder only: it leaves its former one, which is unmapped when that was its last partner.
  // SE_E_FOLDER_MAP_MISMATCH when a folder is not mappable or holds items of another section type.
  [[nodiscard]] virtual Result MapFoldersById(const void* main_key, int32_t main_length, const void* other_key,
                                              int32_t other_length, int32_t with_sub_folders) = 0;
  [[nodiscard]] virtual Result MapFolders(IFolder* main_folder, IFolder* other_folder, int32_t with_sub_folders) = 0;
  // Removes a main folder with all its partners, or one partner (and its main folder, when it was the last). The key
  // is required on either side: SE_E_NULL_POINTER for a null key or a length below 1.
  [[nodiscard]] virtual Result UnmapFolderById(const void* key, int32_t length, int32_t side) = 0;
  [[nodiscard]] virtual Result UnmapFolder(IFolder* folder, int32_t side) = 0;
  // The partners of a main folder; the primary one carries kFolderPreferred. Partners that are gone or unusable are
  // left out, and SE_E_CONNECTOR_REQUEST_FAILED says that none is left.
  [[nodiscard]] virtual Result GetMappedFolderById(const void* main_key, int32_t length, IFolderList** partners) = 0;
  [[nodiscard]] virtual Result GetMappedFolder(IFolder* main_folder, IFolderList** partners) = 0;
  // The mapped main folders, or SE_E_CONNECTOR_REQUEST_FAILED when there are none. All carry kFolderPreferred, unless
  // the other side has no folders: then only the primary one does.
  [[nodiscard]] virtual Result GetMappedFolderInfos(IFolderList** folders) = 0;
  // Makes a partner the primary one of its main folder, or a main folder the primary one of the map. The latter has an
  // effect only when the other side has no folders.
  [[nodiscard]] virtual Result SetPrimaryFolderById(const void* key, int32_t length, int32_t side) = 0;
  [[nodiscard]] virtual Result SetPrimaryFolder(IFolder* folder, int32_t side) = 0;
  // Stores the pairs in the profile, leaving out folders that are gone or unusable. `saved` becomes 1 when they are
  // stored or had not changed. After a failure it is 0 and the changes are still here for another attempt.
  // SE_E_FOLDER_MAPPING_INACTIVE when there is no pair to store or a main folder lacks a partner.
  [[nodiscard]] virtual Result Save(int32_t* saved) = 0;
  // Destroys the map without saving it.
  virtual void Release() = 0;

 protected:
  ~IFolderMap() = default;
};

}  // namespace zrbond
