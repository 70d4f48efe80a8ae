// Converting ten times as many of the translator engine's field definitions, each with a name cut to 30 bytes that is
// restored from the connector's fields, should take about ten times as long.
#include <span>
#include <string>
#include <vector>

#include "bench_support.h"
#include "connectors/fields/field_definitions.h"
#include "platform/bytes.h"
#include "tables/table_records.h"

namespace zrbond::bench {
namespace {

struct Fields {
  std::vector<FieldRecord> records;
  std::vector<LegacyFieldDefinition> legacy;
};

std::string LongName(int field) { return "Custom field with a long name, number " + std::to_string(field); }

// Ten items under each label, like the parts of an address.
Fields MakeFields(int count) {
  Fields fields;
  fields.records.resize(count);
  fields.legacy.resize(count);
  for (int field = 0; field < count; ++field) {
    FieldRecord& record = fields.records[field];
    SetFixedText(record.Name, LongName(field));
    SetFixedText(record.Label, "Label " + std::to_string(field / 10));
    record.ItemNo = static_cast<int16_t>(field % 10);
    record.Type = 'A';
    LegacyFieldDefinition& legacy = fields.legacy[field];
    SetFixedText(legacy.Label, FixedText(record.Label));
    SetFixedText(legacy.Name, LongName(field).substr(0, sizeof(legacy.Name) - 1));
    legacy.ItemNo = record.ItemNo;
    legacy.Type = 'A';
  }
  return fields;
}

void Convert(benchmark::State& state, int count) {
  const Fields fields = MakeFields(count);
  for (auto _ : state) {
    const std::vector<FieldDefinition> definitions = ToFieldDefinitions(fields.legacy, fields.records);
    if (FixedText(definitions.back().Name) != LongName(count - 1)) return Fail(state, "a name was not restored");
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {3000, 30000}) {
    RegisterSide("field_definitions_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { Convert(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
