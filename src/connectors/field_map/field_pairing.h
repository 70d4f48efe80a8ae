// The rules by which the fields of two lists are paired. Pairs are kept in the fields' map links, which always name
// each other.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "tables/whole_records.h"

namespace zrbond {

inline bool IsFixedList(const FieldRecord& field) { return (field.Attribs & kFieldFixedList) != 0; }

// The index of the first field that is the same as `field`.
std::optional<size_t> FindField(const FieldList& list, const FieldRecord& field);

// Whether field `a` of side A may be paired with field `b` of side B. The rule runs one way: a text may go with a phone
// number, but not a phone number with a text.
bool AreTypesCompatible(const FieldRecord& a, const FieldRecord& b);

// Pairs two fields. They leave their former partners, and whatever in their groups stands for the same items is
// unpaired.
void PairFields(FieldList& list_a, size_t a, FieldList& list_b, size_t b);

// Unpairs a field of `list`, and its partner in `other`.
void UnpairField(FieldList& list, size_t index, FieldList& other);

// Replaces all pairs by those of a map from A to B. An entry that names no field, or one already taken, is left out.
void ApplyMapEntries(const std::vector<uint16_t>& entries, FieldList& list_a, FieldList& list_b);

// Whether two runs of fields differ in anything but their pairing.
bool FieldsDiffer(const std::vector<FieldRecord>& first, const std::vector<FieldRecord>& second);

// Gives `list` new fields. Those that it had before keep their partners in `other`.
void ReplaceFields(FieldList& list, std::vector<FieldRecord> fields, FieldList& other);

// Whether a list has a mapped field, and every field that must be mapped is: itself, through an item of its group, or
// else because `is_excused` says so.
bool IsListComplete(const FieldList& list, const std::function<bool(const FieldRecord&)>& is_excused);

}  // namespace zrbond
