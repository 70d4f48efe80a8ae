// Conversions between the three descriptions of a field: the tables' FieldRecord, FieldDefinition and the translator
// engine's LegacyFieldDefinition. A text that does not fit its counterpart is cut.
#pragma once

#include <span>
#include <vector>

#include "peers/field_definition.h"

namespace zrbond {

struct FieldRecord;

// One definition for each field, in the same order, linked by Label and then ItemNo. Equal ones keep their order.
std::vector<FieldDefinition> MakeFieldDefinitions(std::span<const FieldRecord> fields);

// Leaves out the Prefix, the TypeDescription and the links.
FieldRecord ToFieldRecord(const FieldDefinition& definition);

FieldDefinition ToFieldDefinition(const LegacyFieldDefinition& legacy);
LegacyFieldDefinition ToLegacyFieldDefinition(const FieldDefinition& definition);

// Converts the translator engine's definitions. A Name that fills its 30 characters may have been cut, so it is taken
// from the first of the connector's `fields` with the same Label and ItemNo, when there is one.
std::vector<FieldDefinition> ToFieldDefinitions(std::span<const LegacyFieldDefinition> legacy,
                                                std::span<const FieldRecord> fields = {});

}  // namespace zrbond
