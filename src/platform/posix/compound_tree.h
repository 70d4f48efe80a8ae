// The elements of a compound file as a tree in memory. libgsf can read a file or write a new one but not change one,
// so changes are made to this tree and the file is written anew from it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/bytes.h"
#include "platform/file.h"
#include "zrbond/base.h"

using GsfInput = struct _GsfInput;

namespace zrbond::platform::posix {

struct ReleaseGsfObject {
  void operator()(void* object) const;
};

// The format's order: by length, then by upper-cased name.
struct ElementOrder {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

struct CompoundElement {
  explicit CompoundElement(bool is_storage) : is_storage(is_storage) {}

  // Brings a stream's bytes, or the list of a storage's elements, into memory. Does nothing the second time.
  Result Load();
  // Of a stream, loaded or not.
  uint64_t Size() const;
  // The bytes must lie within the stream.
  Result Read(uint64_t position, void* buffer, size_t size) const;
  // Marks this element and all below it as gone, and lets go of the file.
  void Revert();

  const bool is_storage;
  bool is_open = false;
  bool is_reverted = false;
  std::unique_ptr<GsfInput, ReleaseGsfObject> source;  // where it lies in the file, until it is loaded
  Bytes content;
  std::map<std::u16string, std::shared_ptr<CompoundElement>, ElementOrder> children;
};

// Gives the root storage of an open file. The tree keeps the file open until it is reverted.
Result ReadCompoundTree(const File& file, std::shared_ptr<CompoundElement>* root);

// Lays the tree out as a compound file and hands the bytes to `store`. A part of the old file that cannot be read
// makes this fail, so that it is never dropped unnoticed.
Result WriteCompoundTree(CompoundElement& root, const std::function<Result(ByteSpan)>& store);

}  // namespace zrbond::platform::posix
