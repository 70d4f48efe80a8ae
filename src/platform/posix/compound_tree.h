// The elements of a compound file as a tree in memory. Changes are made to this tree, and the file is written anew
// from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "zrbond/base.h"

namespace zrbond::platform::posix {

// What was read of a file when it was opened.
class CompoundSource;

// Where an element lies in the file that it was read from.
struct StoredPlace {
  std::shared_ptr<const CompoundSource> file;
  uint32_t entry = 0;
  uint64_t size = 0;            // of a stream
  bool is_small = false;        // a stream in the mini stream
  std::vector<uint32_t> chain;  // of a stream: its sectors, or its pieces of the mini stream
};

struct CompoundElement;

// Names that differ only in case are the same name.
struct CaselessHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view name) const;
};
struct CaselessEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

// The elements of a storage, found by name without case, in time that does not grow with their number. Those of a
// storage read from a file are made only when they are asked for: a storage of many elements is opened, and one of
// them found, without making the others.
class ElementList {
 public:
  using Element = std::shared_ptr<CompoundElement>;

  // Null when there is none of that name.
  Element Find(std::u16string_view name) const;
  // False when the name is taken.
  bool Add(std::u16string_view name, const Element& element);
  void Remove(std::u16string_view name);
  void Clear();
  // The elements of the storage at `entry` of `file`, whose list has been checked.
  void SetStored(std::shared_ptr<const CompoundSource> file, uint32_t entry);
  // Calls `visit` with each element that has been made, in no particular order. Those that have not are nobody's.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [name, element] : elements_) visit(element);
  }

  // The names and elements in the format's order: by length, then by upper-cased name.
  std::vector<std::pair<std::u16string, Element>> Ordered() const;

 private:
  // Makes the stored element at `index` of the file's entries.
  Element MakeStored(uint32_t index) const;

  mutable std::unordered_map<std::u16string, Element, CaselessHash, CaselessEqual> elements_;
  std::shared_ptr<const CompoundSource> stored_;
  uint32_t stored_entry_ = 0;
  // The stored names that are no longer looked up in the file: made into elements, or taken away.
  mutable std::unordered_set<std::u16string, CaselessHash, CaselessEqual> taken_;
};

struct CompoundElement {
  explicit CompoundElement(bool is_storage) : is_storage(is_storage) {}

  // Brings a stream's bytes, or the list of a storage's elements, into memory. Does nothing the second time.
  [[nodiscard]] Result Load();
  // Of a stream, loaded or not.
  uint64_t Size() const;
  // The bytes must lie within the stream.
  [[nodiscard]] Result Read(uint64_t position, void* buffer, size_t size) const;
  // Marks this element and all below it as gone, and lets go of the file.
  void Revert();

  const bool is_storage;
  bool is_open = false;
  bool is_reverted = false;
  std::optional<StoredPlace> source;  // until it is loaded
  Bytes content;
  ElementList children;
};

// Gives the root storage of an open file. The tree keeps the file open until it is reverted. The bytes are untrusted:
// a damaged header, sector table or directory gives kStorageCorrupt, here or when the storage is loaded.
[[nodiscard]] Result ReadCompoundTree(const File& file, std::shared_ptr<CompoundElement>* root);

// Lays the tree out as a compound file and hands the bytes to `store`, in time that grows with the file's size. A part
// of the old file that cannot be read makes this fail, so that it is never dropped unnoticed.
[[nodiscard]] Result WriteCompoundTree(CompoundElement& root, const std::function<Result(ByteSpan)>& store);

}  // namespace zrbond::platform::posix
