// What the fields of a section look like, apart from their values. Made once, and shared by all records of a list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "connectors/fields/connector_field.h"
#include "peers/field_definition.h"
#include "tables/table_records.h"

namespace zrbond {

// A field's Name or Label in the form in which lookups compare it: without regard to case. Whoever looks for the same
// text in many records makes its key once.
class FieldKey {
 public:
  explicit FieldKey(std::string_view utf8);
  explicit FieldKey(std::u16string_view text);

  // A lookup compares its key with most of a record's fields; the hash turns those down in one step.
  bool operator==(const FieldKey& other) const { return hash_ == other.hash_ && upper_case_ == other.upper_case_; }
  size_t hash() const { return hash_; }

 private:
  std::string upper_case_;
  size_t hash_;
};

// One field definition. It never changes.
class FieldDescription {
 public:
  explicit FieldDescription(const FieldDefinition& definition);

  // Answers the operations of IConnectorField.
  IPrivConnectorField& connector_field() const { return connector_field_; }
  const FieldRecord& record() const { return connector_field_.Definition(); }
  const std::u16string& name() const { return name_; }
  const FieldKey& name_key() const { return name_key_; }
  const FieldKey& label_key() const { return label_key_; }
  bool IsGroupHead() const { return (record().Attribs & kFieldFlagGroupHead) != 0; }

 private:
  mutable CConnectorFieldImpl connector_field_;  // its operations only read, but an interface has no const
  std::u16string name_;
  FieldKey name_key_;
  FieldKey label_key_;
};

using SharedFieldDescription = std::shared_ptr<const FieldDescription>;
using FieldLayout = std::vector<SharedFieldDescription>;

FieldLayout MakeFieldLayout(std::span<const FieldDefinition> definitions);

// An array that a peer passes with its count, of which a negative one means 0. Nothing for entries that are claimed but
// not there.
template <typename Entry>
std::optional<std::span<const Entry>> PeerArray(const Entry* entries, int32_t count) {
  if (count <= 0) return std::span<const Entry>();
  if (!entries) return std::nullopt;
  return std::span(entries, static_cast<size_t>(count));
}

}  // namespace zrbond
