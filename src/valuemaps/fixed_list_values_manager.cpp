/*
 * Keeps for each field a map from key to a set of texts, and for each field of side A the name of
 * its partner. Two values correspond when they stand under the same key in both fields' maps. The
 * constructor loads the maps, the lookups read them, and every change goes through Edit, which
 * also ends a running walk. Lookups for a peer hand out pointers into the maps, which hold only as
 * long as the entry behind them stays. Changes reach the file only through Save.
 */
#include "valuemaps/fixed_list_values_manager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/compound_file.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

void FileByIdentifier(const CFieldValueListImpl& values, ValueMap& map) {
  // The identifier in decimal is the key, so 7 with "Red" is filed under "7". Texts that share an
  // identifier gather in one set, and what the map already held stays.
  for (const auto& [id, text] : values.values()) map[std::to_string(id)].insert(platform::Utf16ToUtf8(text));
}

}  // namespace

CFixedListValuesManager::CFixedListValuesManager(uint32_t owner, uint16_t number, const std::string& folder)
    : owner_(owner), number_(number) {
  IgnoreFailure(Load(folder), "kept as load_failure(), which a run checks before it uses the maps");
}

// Looking up.

const ValueMap* CFixedListValuesManager::FindMap(const std::string& field) const {
  const auto found = maps_.by_field.find(field);
  return found == maps_.by_field.end() ? nullptr : &found->second;
}

const ValueTexts* CFixedListValuesManager::FindTexts(const std::string& field, const std::string& key) const {
  const ValueMap* map = FindMap(field);
  if (!map) return nullptr;
  const auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

// The key is carried over unchanged to the partner's map. Pairs are recorded in one direction, so
// a field known only as a partner gets null here even though FindTexts knows its texts.
const ValueTexts* CFixedListValuesManager::FindPartnerTexts(const std::string& field, const std::string& key) const {
  const auto pair = maps_.field_pairs.find(field);
  return pair == maps_.field_pairs.end() ? nullptr : FindTexts(pair->second, key);
}

template <typename Use>
Result CFixedListValuesManager::WithTexts(const char* field, const char* key, const void* output, Use use) const {
  return Guarded([&] {
    // Must come before the lookup, which builds a std::string from each pointer and cannot do so
    // from null.
    if (!field || !key || !output) return SE_E_NULL_POINTER;
    const ValueTexts* texts = FindTexts(field, key);
    return texts ? use(*texts) : SE_E_NOT_FOUND;
  });
}

Result CFixedListValuesManager::MatchValue(const char* field, const char* key, const char** text) {
  return WithTexts(field, key, text, [&](const ValueTexts& texts) {
    // A key may be on file with no texts under it, and then there is no first element to point to.
    if (texts.empty()) return SE_E_NOT_FOUND;
    *text = texts.begin()->c_str();
    return kOk;
  });
}

Result CFixedListValuesManager::IsValueMapped(const char* field, const char* text, const char** key) {
  return Guarded([&] {
    if (!field || !text || !key) return SE_E_NULL_POINTER;
    const ValueMap* map = FindMap(field);
    const std::string* found = map ? FindKeyOfText(*map, text) : nullptr;
    if (!found) return SE_E_NOT_FOUND;
    *key = found->c_str();
    return kOk;
  });
}

Result CFixedListValuesManager::GetMappedValue(const char* field, const char* key, const char** text) {
  return WithTexts(field, key, text, [&](const ValueTexts& texts) {
    if (texts.empty()) return SE_E_NOT_FOUND;
    // An empty first text gives way to the next one, but is still the answer when it stands alone:
    // {"", "Red"} gives "Red" and {""} gives "".
    const bool pass_over_first = texts.begin()->empty() && texts.size() > 1;
    *text = std::next(texts.begin(), pass_over_first ? 1 : 0)->c_str();
    return kOk;
  });
}

int32_t CFixedListValuesManager::HasField(const char* field) { return field && FindMap(field) ? 1 : 0; }

Result CFixedListValuesManager::GetValueNumber(const char* field, const char* key, uint32_t* count) {
  // A key without texts counts 0 and succeeds; only an absent field or key gives SE_E_NOT_FOUND.
  return WithTexts(field, key, count, [&](const ValueTexts& texts) {
    *count = static_cast<uint32_t>(texts.size());
    return kOk;
  });
}

// The object has one walk at a time. Field and key choose the set only when `restart` is not 0;
// later calls go on from the stored position, though their field and key must still be found.
Result CFixedListValuesManager::GetNextMappedValue(const char* field, const char* key, uint32_t restart,
                                                   const char** text) {
  return WithTexts(field, key, text, [&](const ValueTexts& texts) {
    if (restart) {
      walk_next_ = texts.begin();
      walk_end_ = texts.end();
    }
    // At the end of the walk `*text` keeps what the caller put there and the answer is still kOk,
    // so the result code does not show the end.
    if (walk_next_ != walk_end_) *text = (walk_next_++)->c_str();
    return kOk;
  });
}

Result CFixedListValuesManager::CheckFieldValues(const FieldRecord& field, uint32_t* complete) const {
  const std::string label = LabelOf(field);
  const ValueMap* map = FindMap(label);
  if (!map) return SE_E_NOT_FOUND;
  *complete = std::all_of(map->begin(), map->end(), [&](const auto& entry) {
    const ValueTexts* counterparts = FindPartnerTexts(label, entry.first);
    // A key without texts needs no counterpart, so a map with no texts at all is complete. If key
    // "1" holds "Red" and the partner has nothing under "1", the answer is 0.
    return entry.second.empty() || (counterparts && !counterparts->empty());
  });
  return kOk;
}

Result CFixedListValuesManager::BuildValueList(const std::string& field, const char* value,
                                               IFieldValueList** list) const {
  if (!value || !list) return SE_E_NULL_POINTER;
  const ValueMap* map = FindMap(field);
  if (!map) return SE_E_NOT_FOUND;

  auto values = std::make_unique<CFieldValueListImpl>();
  // A text is tried first, and `value` serves as the key only when no text matches. With "Red"
  // under "3" here and "Rot" under "3" in the partner, both "Red" and "3" lead to "Rot".
  const std::string* key = FindKeyOfText(*map, value);
  // Without counterparts the caller still gets a list, an empty one, and kOk. Until the release
  // below, the unique_ptr frees the list if an Add fails.
  if (const ValueTexts* counterparts = FindPartnerTexts(field, key ? *key : value)) {
    const auto id = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    for (const std::string& text : *counterparts)
      RETURN_IF_FAILED(values->Add(id, platform::Utf8ToUtf16(text).c_str()));
  }
  *list = values.release();
  return kOk;
}

// Changing.

ValueMaps& CFixedListValuesManager::Edit() {
  // The walk's iterators point into the sets that are about to change and could dangle. Reset to
  // equal values, they make the next call without `restart` find nothing left.
  walk_next_ = walk_end_ = {};
  return maps_;
}

void CFixedListValuesManager::BuildValueCorrespondence(const std::string& field_a, const std::string& field_b,
                                                       const CFieldValueListImpl& values_a,
                                                       const CFieldValueListImpl& values_b) {
  ValueMaps& maps = Edit();
  maps.field_pairs[field_a] = field_b;
  // Indexing creates a map even from an empty value list, so HasField answers 1 for both fields
  // afterwards.
  FileByIdentifier(values_b, maps.by_field[field_b]);
  FileByIdentifier(values_a, maps.by_field[field_a]);
  AlignValueMaps(maps.by_field[field_a], maps.by_field[field_b]);
}

void CFixedListValuesManager::RebuildField(const FieldRecord& a, const FieldRecord& b,
                                           const CFieldValueListImpl& values_a, const CFieldValueListImpl& values_b) {
  // Without this the new values would join the old ones, since filing only adds. It also drops the
  // map of the partner that A had until now, which may be another field than B.
  IgnoreFailure(RemoveField(LabelOf(a)), "the field may have no pair yet");
  BuildValueCorrespondence(LabelOf(a), LabelOf(b), values_a, values_b);
}

Result CFixedListValuesManager::RemoveField(const std::string& field) {
  if (!maps_.field_pairs.contains(field)) return SE_E_NOT_FOUND;
  UnlinkField(field.c_str());
  return kOk;
}

void CFixedListValuesManager::UnlinkField(const char* field) {
  ValueMaps& maps = Edit();
  if (!field) {
    maps = {};
  } else if (const auto pair = maps.field_pairs.extract(field)) {
    maps.by_field.erase(pair.key());
    maps.by_field.erase(pair.mapped());
  }
}

Result CFixedListValuesManager::SetValueMatch(const std::string& field, const char* text_a, const char* text_b) {
  if (!text_a || !text_b) return SE_E_NULL_POINTER;
  const auto pair = maps_.field_pairs.find(field);
  if (pair == maps_.field_pairs.end()) return SE_E_NOT_FOUND;
  // Called only once the pair is found, so a refused match leaves a running walk alone. It changes
  // no entry itself, and `pair` stays valid.
  ValueMaps& maps = Edit();
  MatchValueTexts(maps.by_field[field], text_a, maps.by_field[pair->second], text_b);
  return kOk;
}

// Loading and saving.

std::string CFixedListValuesManager::StreamName() const {
  // Both numbers are written as signed: number 3 with owner 70000 gives "3_70000", while number
  // 65535 gives "-1" as its first part. Changing the casts would lose sight of streams already
  // stored.
  return std::to_string(static_cast<int16_t>(number_)) + "_" + std::to_string(static_cast<int32_t>(owner_));
}

Result CFixedListValuesManager::Load(const std::string& folder) {
  file_path_ = folder + kValuesMapFileName;
  return LoadValuesMap();
}

Result CFixedListValuesManager::LoadValuesMap() {
  // Emptied before reading, so that no failure below leaves the maps of an earlier load in place.
  Edit() = {};
  Bytes bytes;
  const Result read = ReadStoredBytes(bytes);
  // Having nothing stored is the normal start of a new pair and must not block Save; any other
  // failure is kept and does.
  load_failure_ = read == platform::kStorageNotFound ? kOk : read;
  found_stored_ = Succeeded(read);
  if (Failed(read)) return load_failure_;

  std::optional<ValueMaps> stored = ParseValueMaps(bytes);
  // The stream was there but could not be parsed: found_stored() stays true, the maps stay empty,
  // and Save will refuse to write over it.
  if (!stored) return load_failure_ = E_FAIL;
  Edit() = std::move(*stored);
  return kOk;
}

Result CFixedListValuesManager::ReadStoredBytes(Bytes& bytes) const {
  platform::CompoundFile file;
  RETURN_IF_FAILED(file.Open(file_path_, platform::StorageAccess::kRead));
  platform::Stream stream;
  if (const Result opened = file.root().OpenStream(StreamName(), &stream); Failed(opened)) {
    // Older files name the stream after the section pair alone.
    const Result older = file.root().OpenStream(std::to_string(static_cast<int32_t>(owner_)), &stream);
    // When the older name is missing too, the failure of the current name is the one that counts;
    // any other failure of the older stream is passed on, so it is not taken for a missing one.
    if (Failed(older)) return older == platform::kStorageNotFound ? opened : older;
  }
  return stream.ReadAll(&bytes);
}

Result CFixedListValuesManager::Save() const {
  RETURN_IF_FAILED(load_failure_);
  const Bytes bytes = SerializeValueMaps(maps_);
  platform::CompoundFile file;
  RETURN_IF_FAILED(file.OpenOrCreate(file_path_));
  RETURN_IF_FAILED(file.root().WriteStream(StreamName(), bytes.data(), bytes.size()));
  // Closing can fail as well, so its result is the result of the save.
  return file.Close();
}

}  // namespace zrbond
