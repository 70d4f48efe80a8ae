// What the stand-in translator knows of the two sections of a run: their systems, their fields, and which fields of
// one carry the values of the other's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peers/field_value_match.h"
#include "tables/table_database.h"
#include "tables/whole_records.h"

namespace zrbond::standin {

// One side of the pair.
struct PairSide {
  System system;
  SectionRecord section{};
  FieldList fields;

  std::string app_loc() const;
  std::string code() const;
  std::string class_text() const;
  std::string name() const;
  std::vector<std::string> FieldNames() const;
  // The position of the field with that Name, if any.
  std::optional<size_t> FindField(std::string_view name) const;
};

// A main field and the partner field that carries the same values.
struct CarriedField {
  size_t main;
  size_t partner;
};

struct PairLayout {
  PairSide main;
  PairSide partner;
  std::vector<CarriedField> carried;

  // The value of a main field as the partner field keeps it, or the reverse: the same text, unless both are fixed-list
  // fields and the value maps know its counterpart.
  std::string ToPartner(const CarriedField& field, const std::string& value, IFieldValueMatch* maps) const;
  std::string ToMain(const CarriedField& field, const std::string& value, IFieldValueMatch* maps) const;
};

// The pair of these two systems' sections of that type: the main one of that sub-type, the partner's first one of the
// type. Fields are carried along the field map from the main section to the partner's, but for identifiers. Nothing
// when the tables lack any of it.
std::optional<PairLayout> LoadPairLayout(TableDatabase& tables, int16_t main_system, int16_t partner_system,
                                         int32_t section_type, int32_t section_sub_type, std::string* problem);

}  // namespace zrbond::standin
