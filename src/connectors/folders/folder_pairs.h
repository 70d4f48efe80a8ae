// The pairs of a folder map, as folder keys. Nothing here knows of connectors or files.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <vector>

#include "connectors/sessions/folder_record.h"

namespace zrbond {

// Orders keys by their significant bytes, taken as unsigned. The empty key comes first.
struct FolderKeyLess {
  bool operator()(const FolderKey& a, const FolderKey& b) const { return a.Significant() < b.Significant(); }
};

// Main folders in the order of mapping, each with its partners. A partner belongs to one main folder only, and a main
// folder that loses its last partner goes too. Where the other side has no folders, there are no partners at all.
class FolderPairs {
 public:
  struct Pair {
    FolderKey main;
    std::vector<FolderKey> partners;  // in the order of adding
    size_t primary_partner = 0;       // an index into `partners`
  };

  FolderPairs() = default;
  FolderPairs(const FolderPairs&) = delete;
  FolderPairs& operator=(const FolderPairs&) = delete;

  const std::list<Pair>& all() const { return pairs_; }
  // Null when the main folder is not mapped.
  const Pair* Find(const FolderKey& main) const;
  bool IsPartner(const FolderKey& key) const { return by_partner_.contains(key); }
  // Null until one is named.
  const Pair* primary() const { return primary_; }

  // Whether anything has changed since the pairs were last in step with the stored ones.
  bool modified() const { return modified_; }
  void MarkStored() { modified_ = false; }

  void Clear();
  // Does nothing when the main folder is there already.
  void AddMain(const FolderKey& main);
  // Adds the main folder too when it is new, and takes the partner from any other.
  void AddPartner(const FolderKey& main, const FolderKey& partner);

  // These are false, and change nothing, when the folder is not mapped. The first of those that remain takes the place
  // of a primary folder that is removed.
  bool RemoveMain(const FolderKey& main);
  bool RemovePartner(const FolderKey& partner);
  bool SetPrimaryMain(const FolderKey& main);
  bool SetPrimaryPartner(const FolderKey& partner);

 private:
  using Position = std::list<Pair>::iterator;
  using Index = std::map<FolderKey, Position, FolderKeyLess>;

  void RemoveMainEntry(Position pair);

  std::list<Pair> pairs_;
  Index by_main_;
  Index by_partner_;
  const Pair* primary_ = nullptr;
  bool modified_ = false;
};

}  // namespace zrbond
