// Which value of a fixed-list field corresponds to which value of its partner, for the fields of one section pair.
// Stored as one stream of "ValuesMap.cfg".
#pragma once

#include <string>

#include "peers/field_value_match.h"
#include "tables/table_records.h"
#include "valuemaps/field_value_list.h"
#include "valuemaps/value_map.h"

namespace zrbond {

inline constexpr char kValuesMapFileName[] = "ValuesMap.cfg";

// Value maps know a field by its Label.
inline std::string LabelOf(const FieldRecord& field) { return std::string(FixedText(field.Label)); }

// A pair is recorded under its field of side A.
class CFixedListValuesManager final : public IFieldValueMatch {
 public:
  // Loads the maps of section pair `owner` with system `number`. `folder` ends with its separator. After a failed load
  // the maps are empty.
  CFixedListValuesManager(uint32_t owner, uint16_t number, const std::string& folder);

  [[nodiscard]] Result MatchValue(const char* field, const char* key, const char** text) override;
  [[nodiscard]] Result IsValueMapped(const char* field, const char* text, const char** key) override;
  [[nodiscard]] Result GetMappedValue(const char* field, const char* key, const char** text) override;
  int32_t HasField(const char* field) override;
  [[nodiscard]] Result GetValueNumber(const char* field, const char* key, uint32_t* count) override;
  [[nodiscard]] Result GetNextMappedValue(const char* field, const char* key, uint32_t restart,
                                          const char** text) override;
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CFixedListValuesManager() = default;

  // A missing file or stream gives empty maps and 0, a stream that ends too early E_FAIL, and any other failure its
  // storage code.
  [[nodiscard]] Result Load(const std::string& folder);
  // What the last load answered, or 0 when it found no maps: a run must not go on with maps that it could not read.
  [[nodiscard]] Result load_failure() const { return load_failure_; }
  // Whether the last load found maps stored for the pair. A pairing stores them, empty or not.
  bool found_stored() const { return found_stored_; }

  // When the load could not get at the stored maps, this gives the same failure again rather than replace them.
  [[nodiscard]] Result Save() const;

  // Pairs two fields, and matches their values by identifier.
  void BuildValueCorrespondence(const std::string& field_a, const std::string& field_b,
                                const CFieldValueListImpl& values_a, const CFieldValueListImpl& values_b);
  // The same, after dropping what field A had.
  void RebuildField(const FieldRecord& a, const FieldRecord& b, const CFieldValueListImpl& values_a,
                    const CFieldValueListImpl& values_b);

  // Drops a pair and the maps of both its fields. SE_E_NOT_FOUND when the field has no pair.
  [[nodiscard]] Result RemoveField(const std::string& field);
  // The same for a field that need not have a pair. Null drops everything.
  void UnlinkField(const char* field);

  // Makes `text_b` of the field's partner the counterpart of `text_a`. SE_E_NOT_FOUND when the field has no pair.
  [[nodiscard]] Result SetValueMatch(const std::string& field, const char* text_a, const char* text_b);

  // `*complete` becomes 1 when every value of the field has a counterpart. SE_E_NOT_FOUND when it has no map.
  [[nodiscard]] Result CheckFieldValues(const FieldRecord& field, uint32_t* complete) const;

  // A new list of the counterparts of `value`, which is a text of the field or else a key. SE_E_NOT_FOUND when the
  // field has no map.
  [[nodiscard]] Result BuildValueList(const std::string& field, const char* value, IFieldValueList** list) const;

 private:
  [[nodiscard]] Result LoadValuesMap();
  [[nodiscard]] Result ReadStoredBytes(Bytes& bytes) const;
  std::string StreamName() const;

  // Each gives null when there is no such thing.
  const ValueMap* FindMap(const std::string& field) const;
  const ValueTexts* FindTexts(const std::string& field, const std::string& key) const;
  const ValueTexts* FindPartnerTexts(const std::string& field, const std::string& key) const;

  // Runs `use` on the texts under a key, for a peer.
  template <typename Use>
  [[nodiscard]] Result WithTexts(const char* field, const char* key, const void* output, Use use) const;

  // The maps, for changing them. That ends a walk.
  ValueMaps& Edit();

  uint32_t owner_;
  uint16_t number_;
  std::string file_path_;
  Result load_failure_ = kOk;
  bool found_stored_ = false;
  ValueMaps maps_;
  // What a walk of GetNextMappedValue has yet to give.
  ValueTexts::const_iterator walk_next_{};
  ValueTexts::const_iterator walk_end_{};
};

}  // namespace zrbond
