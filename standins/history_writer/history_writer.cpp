#include "history_writer/history_writer.h"

#include <utility>

namespace zrbond::standin {
namespace {

Bytes DescriptorTable(const std::vector<HistoryField>& fields) {
  ByteWriter table;
  table.Write(HistoryTableHeader{.count = static_cast<int16_t>(fields.size())});
  for (const HistoryField& field : fields) {
    HistoryFieldDescriptor descriptor{
        .type = field.type, .Attribs = field.attribs, .AttribsEx = field.attribs_ex, .replaces = field.replaces};
    SetFixedText(descriptor.name, field.name);
    table.Write(descriptor);
  }
  return table.Take();
}

}  // namespace

std::string HistoryText(std::string_view text) {
  std::string stored;
  for (const char c : text) {
    if (c == '\n' && stored.ends_with('\r')) stored.pop_back();
    stored.push_back(c == '\n' ? kHistoryLineBreak : c);
  }
  return stored;
}

HistoryWriter::HistoryWriter(const std::vector<HistoryField>& fields, const std::vector<HistoryField>& replacements,
                             DataFileOptions options)
    : file_(std::move(options)) {
  file_.Add(kDescriptorTableRecord, DescriptorTable(fields));
  file_.Add(kReplacementTableRecord, DescriptorTable(replacements));
}

void HistoryWriter::Add(int32_t number, const std::vector<std::string>& values) {
  ByteWriter record;
  record.WriteZeros(kHistoryRecordPrefixSize);
  size_t offset = kHistoryRecordPrefixSize + values.size() * sizeof(HistoryValueEntry);
  for (const std::string& value : values) {
    record.Write(HistoryValueEntry{static_cast<uint32_t>(offset), static_cast<uint32_t>(value.size())});
    offset += value.size();
  }
  for (const std::string& value : values) record.WriteText(value);
  file_.Add(number, record.bytes());
}

}  // namespace zrbond::standin
