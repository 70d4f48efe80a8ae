// A history file, read into records as the results read it, for either side, and its raw records.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "peers/field_definition.h"
#include "records/record.h"
#include "results/history/history_file.h"
#include "scratch_folder.h"

namespace {

using zrbond::FieldDefinition;

// The one text serves as both label and name, so fields that share a label are told apart by item
// alone: the two "Lines" fields have items 1 and 2.
FieldDefinition Field(std::string_view label, char type, int16_t item = 1) {
  FieldDefinition field{.ItemNo = item, .Type = type};
  zrbond::SetFixedText(field.Label, label);
  zrbond::SetFixedText(field.Name, label);
  return field;
}

// One field of each kind that a history value can be written into.
const std::vector<FieldDefinition> kFields = {
    Field("Name", 'A'),         Field("Notes", 'A'),     Field("Lines", 'A'),     Field("Lines", 'A', 2),
    Field("Start", 'D'),        Field("Due", 'T'),       Field("Amount", 'N'),    Field("Phone", 'P'),
    Field("Done", 'B'),         Field("_UniqueID", 'A'), Field("_Modified", 'D'), Field("Repeat", 'R'),
    Field("_FolderGroup", 'A'),
};

// Sets the loop's exclusive end: records run up to kFirstHistoryRecord + 7, whether or not the
// input holds that many.
constexpr int32_t kRecordsRead = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  const std::string path = folder.Write("input.zhf", data, size);
  // The file is opened afresh for each side, and a failed open ends the whole run.
  for (const uint32_t side : {zrbond::kHistoryLayoutSide, zrbond::kHistoryPartnerSide}) {
    zrbond::CHistoryFile history;
    if (history.Open(path) != zrbond::kOk) return 0;
    for (int32_t number = zrbond::kDescriptorTableRecord; number < zrbond::kFirstHistoryRecord + kRecordsRead;
         ++number) {
      zrbond::Bytes raw;
      // A failed read does not end the loop, so a bad record still lets later ones be tried.
      static_cast<void>(history.ReadRawRecord(number, &raw));
      history.GetRecordLength(number);
      // A new record for each number keeps values read from one out of the next.
      auto record = zrbond::MakeRef<zrbond::CRecordImpl>();
      static_cast<void>(record->AddFields(kFields.data(), static_cast<int32_t>(kFields.size())));
      static_cast<void>(history.ReadRecord(number, *record, side));
    }
  }
  return 0;
}
