// OLE compound files: a tree of named storages and streams in one file.
//
// A file is always opened exclusively, within one process too, and so is each element: opening one that is still open
// gives kStorageAccessDenied. Elements can be written exactly when their file can. Names are UTF-8, compare without
// case, and have at most 31 UTF-16 units, none of them \ / : or !. A stream may have the empty name.
//
// `Storage` and `Stream` are shared references: copies mean the same open element, which closes with the last of
// them. An open element keeps the storages above it open. Once its file is closed or it is destroyed, every operation
// on it gives kStorageReverted, and letting go of it stays safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zrbond/base.h"

namespace zrbond::platform {

// The system's storage results. Others can occur.
inline constexpr Result kStorageInvalidFunction = static_cast<Result>(0x80030001);
inline constexpr Result kStorageNotFound = static_cast<Result>(0x80030002);  // the file, or an element
inline constexpr Result kStoragePathNotFound = static_cast<Result>(0x80030003);
inline constexpr Result kStorageTooManyOpenFiles = static_cast<Result>(0x80030004);
inline constexpr Result kStorageAccessDenied = static_cast<Result>(0x80030005);
inline constexpr Result kStorageOutOfMemory = static_cast<Result>(0x80030008);
inline constexpr Result kStorageInvalidPointer = static_cast<Result>(0x80030009);
inline constexpr Result kStorageWriteFault = static_cast<Result>(0x8003001D);
inline constexpr Result kStorageReadFault = static_cast<Result>(0x8003001E);
inline constexpr Result kStorageShareViolation = static_cast<Result>(0x80030020);
inline constexpr Result kStorageLockViolation = static_cast<Result>(0x80030021);
inline constexpr Result kStorageAlreadyExists = static_cast<Result>(0x80030050);  // also: not a compound file
inline constexpr Result kStorageDiskFull = static_cast<Result>(0x80030070);
inline constexpr Result kStorageInvalidHeader = static_cast<Result>(0x800300FB);
inline constexpr Result kStorageInvalidName = static_cast<Result>(0x800300FC);
inline constexpr Result kStorageInvalidFlag = static_cast<Result>(0x800300FF);
inline constexpr Result kStorageReverted = static_cast<Result>(0x80030102);
inline constexpr Result kStorageOldFormat = static_cast<Result>(0x80030104);
inline constexpr Result kStorageCorrupt = static_cast<Result>(0x80030109);

// What each system implements; see compound_backend.h.
class StreamBackend;
class StorageBackend;
class CompoundBackend;

// An open stream, positioned at its start when opened.
class Stream {
 public:
  bool is_open() const { return backend_ != nullptr; }
  void Close() { backend_.reset(); }

  // Reads up to `size` bytes. Reaching the end is no failure: `*count` is then smaller, and the rest of the buffer is
  // left alone.
  [[nodiscard]] Result Read(void* buffer, size_t size, size_t* count = nullptr) const;
  // Reads exactly `size` bytes; kStorageReadFault when fewer remain.
  [[nodiscard]] Result ReadExactly(void* buffer, size_t size) const;
  // Reads the whole stream from its start.
  [[nodiscard]] Result ReadAll(std::vector<uint8_t>* bytes) const;
  [[nodiscard]] Result ReadAll(std::string* bytes) const;

  // Writes all of the bytes or fails.
  [[nodiscard]] Result Write(const void* data, size_t size) const;
  [[nodiscard]] Result Write(std::string_view bytes) const { return Write(bytes.data(), bytes.size()); }

  // Moves to `position`, counted from the start.
  [[nodiscard]] Result Seek(uint64_t position) const;

 private:
  friend class Storage;

  std::shared_ptr<StreamBackend> backend_;
};

struct StorageElement {
  std::string name;
  bool is_storage = false;
  uint64_t size = 0;  // of a stream
};

// An open storage. An operation that opens an element closes what its output held before, and leaves it closed on
// failure.
class Storage {
 public:
  bool is_open() const { return backend_ != nullptr; }
  void Close() { backend_.reset(); }

  // kStorageNotFound when there is no element of that name and kind.
  [[nodiscard]] Result OpenStream(std::string_view name, Stream* stream) const;
  [[nodiscard]] Result OpenStorage(std::string_view name, Storage* storage) const;
  // These replace an element of the same name.
  [[nodiscard]] Result CreateStream(std::string_view name, Stream* stream) const;
  [[nodiscard]] Result CreateStorage(std::string_view name, Storage* storage) const;
  // These create the element only when it is not found.
  [[nodiscard]] Result OpenOrCreateStream(std::string_view name, Stream* stream) const;
  [[nodiscard]] Result OpenOrCreateStorage(std::string_view name, Storage* storage) const;

  // Creates or replaces a stream that holds just these bytes.
  [[nodiscard]] Result WriteStream(std::string_view name, const void* data, size_t size) const;

  // The elements in the format's order: shorter names first, then by upper-cased name.
  [[nodiscard]] Result List(std::vector<StorageElement>* elements) const;
  // kStorageAlreadyExists when the new name is taken; kStorageAccessDenied while the element is open.
  [[nodiscard]] Result Rename(std::string_view name, std::string_view new_name) const;
  // Removes a stream, or a storage with all that it holds.
  [[nodiscard]] Result Destroy(std::string_view name) const;

 private:
  friend class CompoundFile;

  std::shared_ptr<StorageBackend> backend_;
};

enum class StorageAccess { kRead, kReadWrite };

// Owns an open compound file.
//
// Changes are safe only after Commit or Close has succeeded, and a full disk may show no earlier, so whoever has
// written must check one of them. The destructor closes too, but cannot report. There is no rolling back.
class CompoundFile {
 public:
  CompoundFile();
  CompoundFile(CompoundFile&& other) noexcept;
  CompoundFile& operator=(CompoundFile&& other) noexcept;
  ~CompoundFile();

  // kStorageNotFound for a missing file, kStoragePathNotFound for a missing folder, kStorageShareViolation while it is
  // open elsewhere. A file that is empty or no compound file fails otherwise, and is left as it is.
  [[nodiscard]] Result Open(std::string_view path, StorageAccess access);
  // Creates an empty compound file for reading and writing, in place of any file at the path.
  [[nodiscard]] Result Create(std::string_view path);
  // Opens for reading and writing, and creates the file only when it is not found; kStorageShareViolation when another
  // has created it meanwhile.
  [[nodiscard]] Result OpenOrCreate(std::string_view path);

  bool is_open() const { return backend_ != nullptr; }
  const Storage& root() const { return root_; }

  // Puts the changes to every element on the disk; the file stays open.
  [[nodiscard]] Result Commit();
  // Commits and closes. The file is closed whatever the result. Succeeds when nothing is open.
  [[nodiscard]] Result Close();

 private:
  // A new file never takes the place of one that has appeared since it was found missing.
  [[nodiscard]] Result Start(std::string_view path, bool replace);

  std::unique_ptr<CompoundBackend> backend_;
  Storage root_;
};

}  // namespace zrbond::platform
