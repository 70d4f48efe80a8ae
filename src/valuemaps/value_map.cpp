#include "valuemaps/value_map.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zrbond {
namespace {

std::string UnusedKey(const ValueMap& a, const ValueMap& b) {
  for (size_t number = a.size();; ++number) {
    std::string key = std::to_string(number);
    if (!a.contains(key) && !b.contains(key)) return key;
  }
}

// A text whose key the partner lacks would have no counterpart, so it joins its neighbours.
void MergeKeysThatPartnerLacks(ValueMap& map, const ValueMap& partner) {
  for (auto entry = map.begin(); entry != map.end() && map.size() > 1;) {
    if (partner.contains(entry->first)) {
      ++entry;
      continue;
    }
    const auto neighbour = entry == map.begin() ? std::next(entry) : std::prev(entry);
    neighbour->second.merge(entry->second);
    entry = map.erase(entry);
  }
}

// Where both fields have several texts under `key`, gives pairs of them keys of their own: equal texts first, then the
// others in order.
void SplitAmbiguousKey(ValueMap& a, ValueMap& b, const std::string& key) {
  ValueTexts& texts_a = a[key];
  ValueTexts& texts_b = b[key];
  const auto ambiguous = [&] { return texts_a.size() > 1 && texts_b.size() > 1; };
  const auto split_off = [&](const std::string& text_a, const std::string& text_b) {
    const std::string own_key = UnusedKey(a, b);
    texts_a.erase(*a[own_key].insert(text_a).first);
    texts_b.erase(*b[own_key].insert(text_b).first);
  };
  if (!ambiguous()) return;

  for (const std::string& text : std::vector(std::next(texts_b.begin()), texts_b.end())) {
    if (texts_a.contains(text)) split_off(text, text);
  }
  while (ambiguous()) split_off(*std::next(texts_a.begin()), *std::next(texts_b.begin()));
}

void MoveTextToKey(ValueMap& map, const std::string& text, const std::string& key) {
  for (auto entry = map.begin(); entry != map.end();) {
    const bool emptied = entry->second.erase(text) > 0 && entry->second.empty();
    entry = emptied ? map.erase(entry) : std::next(entry);
  }
  map[key].insert(text);
}

}  // namespace

const std::string* FindKeyOfText(const ValueMap& map, const std::string& text) {
  for (const auto& [key, texts] : map) {
    if (texts.contains(text)) return &key;
  }
  return nullptr;
}

void AlignValueMaps(ValueMap& a, ValueMap& b) {
  MergeKeysThatPartnerLacks(a, b);
  MergeKeysThatPartnerLacks(b, a);
  // The keys that splitting adds on the way hold one text each, so visiting them changes nothing.
  for (const auto& entry : a) {
    if (b.contains(entry.first)) SplitAmbiguousKey(a, b, entry.first);
  }
}

void MatchValueTexts(ValueMap& a, const std::string& text_a, ValueMap& b, const std::string& text_b) {
  const ValueTexts alone = {text_b};
  const auto own = std::find_if(b.begin(), b.end(), [&](const auto& entry) { return entry.second == alone; });
  const std::string key = own != b.end() ? own->first : UnusedKey(a, b);
  if (own == b.end()) MoveTextToKey(b, text_b, key);
  MoveTextToKey(a, text_a, key);
}

}  // namespace zrbond
