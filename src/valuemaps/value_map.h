// The value maps of one section pair as plain data, and the rules by which two fields' values come to correspond.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/bytes.h"

namespace zrbond {

using ValueTexts = std::set<std::string>;

// One field's texts by key. Texts that two paired fields file under the same key correspond. Keys are decimal numbers
// but sort as bytes ("10" before "2"): merging depends on that order, and history files store the keys.
using ValueMap = std::map<std::string, ValueTexts>;

struct ValueMaps {
  std::map<std::string, ValueMap> by_field;        // by the field's Label
  std::map<std::string, std::string> field_pairs;  // from a field of side A to its partner
};

// The first key under which `map` holds `text`, or null.
const std::string* FindKeyOfText(const ValueMap& map, const std::string& text);

// Brings two maps that are keyed by their connectors' identifiers into correspondence. Here and below `a` and `b` may
// be one map, as they are for two fields with the same Label.
void AlignValueMaps(ValueMap& a, ValueMap& b);

// Makes `text_b` the one counterpart of `text_a`.
void MatchValueTexts(ValueMap& a, const std::string& text_a, ValueMap& b, const std::string& text_b);

// The bytes of a section pair's stream in "ValuesMap.cfg". Parsing gives nothing when they end too early.
Bytes SerializeValueMaps(const ValueMaps& maps);
std::optional<ValueMaps> ParseValueMaps(ByteSpan bytes);

}  // namespace zrbond
