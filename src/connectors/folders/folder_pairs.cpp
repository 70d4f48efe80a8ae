/*
 * Keeps the pairs in a list, with one map by main key and one by partner key that both hold
 * positions in it. A list is needed because its iterators and element addresses survive the adding
 * and removing of other pairs, and the maps and `primary_` depend on that. Each edit has to bring
 * the list, both maps and the primary marks along together. A pair leaves singly through
 * RemoveMainEntry, whether its main folder is removed or its last partner goes.
 */
#include "connectors/folders/folder_pairs.h"

#include <algorithm>
#include <utility>

namespace zrbond {
namespace {

// Gives the number of partners when the key is absent; callers first find the pair through
// `by_partner_`, so the key is there.
size_t PlaceOfPartner(const FolderPairs::Pair& pair, const FolderKey& partner) {
  return static_cast<size_t>(std::find(pair.partners.begin(), pair.partners.end(), partner) - pair.partners.begin());
}

}  // namespace

const FolderPairs::Pair* FolderPairs::Find(const FolderKey& main) const {
  const auto found = by_main_.find(main);
  return found == by_main_.end() ? nullptr : &*found->second;
}

void FolderPairs::Clear() {
  by_main_.clear();
  by_partner_.clear();
  pairs_.clear();
  primary_ = nullptr;
  modified_ = true;
}

void FolderPairs::AddMain(const FolderKey& main) {
  if (by_main_.contains(main)) return;
  // The pair joins the list only once it is indexed, so that a lack of memory leaves the two in step.
  std::list<Pair> added = {{.main = main}};
  by_main_.emplace(main, added.begin());
  // Splicing moves the node itself, so the position just put into the index stays valid.
  pairs_.splice(pairs_.end(), added);
  modified_ = true;
}

void FolderPairs::AddPartner(const FolderKey& main, const FolderKey& partner) {
  AddMain(main);
  modified_ = true;
  const Position pair = by_main_.at(main);
  // A partner that is already in this pair keeps its place, and with it the primary mark.
  if (const auto owner = by_partner_.find(partner); owner != by_partner_.end() && owner->second == pair) return;
  // This may delete the partner's former pair if it had no other partner. `pair` is a different
  // element and stays valid.
  RemovePartner(partner);
  pair->partners.push_back(partner);
  by_partner_.emplace(partner, pair);
}

bool FolderPairs::RemoveMain(const FolderKey& main) {
  const auto found = by_main_.find(main);
  if (found == by_main_.end()) return false;
  RemoveMainEntry(found->second);
  return true;
}

bool FolderPairs::RemovePartner(const FolderKey& partner) {
  const auto owner = by_partner_.find(partner);
  if (owner == by_partner_.end()) return false;
  const Position pair = owner->second;
  const size_t place = PlaceOfPartner(*pair, partner);
  by_partner_.erase(owner);
  pair->partners.erase(pair->partners.begin() + static_cast<ptrdiff_t>(place));
  // The primary is an index, so it must follow the shift. With A, B, C and C primary (2), removing
  // A makes it 1, still C; removing C itself makes it 0, which is A.
  if (pair->primary_partner == place) pair->primary_partner = 0;
  if (pair->primary_partner > place) --pair->primary_partner;
  if (pair->partners.empty()) RemoveMainEntry(pair);
  modified_ = true;
  return true;
}

bool FolderPairs::SetPrimaryMain(const FolderKey& main) {
  const Pair* pair = Find(main);
  if (!pair) return false;
  if (std::exchange(primary_, pair) != pair) modified_ = true;
  return true;
}

bool FolderPairs::SetPrimaryPartner(const FolderKey& partner) {
  const auto owner = by_partner_.find(partner);
  if (owner == by_partner_.end()) return false;
  Pair& pair = *owner->second;
  const size_t place = PlaceOfPartner(pair, partner);
  if (std::exchange(pair.primary_partner, place) != place) modified_ = true;
  return true;
}

void FolderPairs::RemoveMainEntry(Position pair) {
  for (const FolderKey& partner : pair->partners) by_partner_.erase(partner);
  by_main_.erase(pair->main);
  // Must be settled before the erase, after which the pair has no address to compare.
  const bool was_primary = primary_ == &*pair;
  pairs_.erase(pair);
  if (was_primary) primary_ = pairs_.empty() ? nullptr : &pairs_.front();
  modified_ = true;
}

}  // namespace zrbond
