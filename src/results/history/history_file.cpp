/*
 * Turns stored history records into field values of a record object, guided by the descriptor
 * table that the same file holds. Open picks the file, ReadRecord fetches the bytes and loads the
 * table on first use, and ConvertRecord walks the descriptors, whose positions are also the
 * positions of the values in the stored bytes. Recurrences, modification times and ordinary values
 * each take their own path from there. The table lives until Close, which Open calls when another
 * path is asked for. Failures to read the file are returned, whereas a value that cannot be
 * converted is dropped and the others still go in.
 */
#include "results/history/history_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "peers/record_interfaces.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "results/attachments/summary_attach_xfer.h"
#include "runtime/errors/guard.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/connector_fields.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

constexpr std::string_view kModificationTimeLabel = "_recTLM";
constexpr std::string_view kFolderGroupLabel = "_FolderGroup";
constexpr char kReservedMark = '_';

// The field that a record gets for its time of last modification.
constexpr int32_t kModificationTimeMapCode = 17007;
constexpr uint32_t kModificationTimeAttribs = 0x1200000;
constexpr uint32_t kAnyAttribsEx = 0xFFFFFFFF;

// Either flag is enough for a text to keep its line breaks; without both, each break becomes a
// space.
constexpr uint32_t kMultiLineAttribs = kFieldFlagGroupHead | kHistoryAttribMultiLine;

// The type letters whose values are texts that may hold line breaks and value-map keys.
constexpr std::string_view kTextTypes = "ABDTNP";

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kSpace = " ";

std::string_view NameOf(const HistoryFieldDescriptor& descriptor) { return FixedText(descriptor.name); }

// Accepts one character of any kind before the label. The bare label does not match, because it is
// compared without its own first character.
bool IsMarkedTime(std::string_view name) { return name.size() > 1 && name.substr(1) == kModificationTimeLabel; }

[[nodiscard]] Result SetValue(CRecordImpl& record, std::string_view label, int32_t item, std::string_view utf8,
                              uint32_t attribs_ex) {
  const std::u16string text = platform::Utf8ToUtf16(utf8);
  return record.SetFieldValueByLabelAndItemNo(std::string(label).c_str(), item, text.c_str(), kFieldStateUnchanged,
                                              attribs_ex);
}

}  // namespace

std::string UnescapeHistoryText(ByteSpan value, std::string_view line_break) {
  std::string text;
  for (const char c : UpToNul(AsText(value))) {
    if (c == kHistoryLineBreak) {
      text += line_break;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// For the lines a, b and c, items 1 and 2 give a, item 3 gives b, item 4 gives c, and so does item
// 5. Item 2 is the first line because SetFieldValue gives item 1 the whole text and spreads the
// lines from item 2 on.
std::string SplitValues(std::string_view text, int32_t item) {
  std::string_view line;
  if (text.find_first_of("\r\n") == std::string_view::npos) {
    line = item < 3 ? text : std::string_view();
  } else {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
      const size_t end = text.find_first_of("\r\n", start);
      // For the last line, end is npos and the length far too large, which substr cuts to what is
      // left. A text that ends in a break therefore has an empty last line.
      lines.push_back(text.substr(start, end - start));
      if (end == std::string_view::npos) break;
      start = end + (text.substr(end, 2) == kLineBreak ? 2 : 1);  // a lone CR or LF is one byte
    }
    // Past the end, the last line is repeated.
    const size_t wanted = static_cast<size_t>(std::max(item - 1, 1) - 1);
    line = lines[std::min(wanted, lines.size() - 1)];
  }
  if (line.starts_with(' ')) line.remove_prefix(1);
  return std::string(line);
}

Result CHistoryFile::Open(std::string_view path) {
  if (path.empty()) return E_FAIL;
  // The path alone is not enough: after a failed opening path_ already holds the new path, and
  // asking for it again must try again.
  if (file_.is_open() && path == path_) return kOk;
  if (file_.is_open()) RETURN_IF_FAILED(Close());
  path_ = std::string(path);
  return IsFailure(file_.Open(path, DataFileMode::kReadOnly)) ? SE_E_FILE_ACCESS : kOk;
}

Result CHistoryFile::Close() {
  if (!file_.is_open()) return E_FAIL;
  // The table belongs to the file being closed. If it stayed, the values of the next file would be
  // read by the wrong descriptors.
  has_descriptors_ = false;
  descriptors_.clear();
  return IsFailure(file_.CloseAndFree(false)) ? E_FAIL : kOk;
}

uint32_t CHistoryFile::GetRecordLength(int32_t number) const {
  uint32_t length = 0;
  if (!file_.is_open() || IsFailure(file_.GetRecordLength(number, &length))) return kNoRecordLength;
  return length;
}

Result CHistoryFile::ReadRawRecord(int32_t number, Bytes* bytes) {
  if (GetRecordLength(number) == kNoRecordLength) return SE_E_INDEX_OUT_OF_RANGE;
  return IsFailure(file_.ReadWholeRecord(number, bytes)) ? SE_E_NOT_FOUND : kOk;
}

Result CHistoryFile::ReadRecord(int32_t number, CRecordImpl& record, uint32_t side) {
  if (!file_.is_open()) return SE_E_NOT_FOUND;
  uint32_t length = 0;
  // An absent record is an ordinary answer and gets its own code; other errors mean that the file
  // could not be read.
  if (const DataFileError error = file_.GetRecordLength(number, &length); IsFailure(error)) {
    return IsAbsentRecord(error) ? SE_E_NOT_FOUND : E_FAIL;
  }
  if (IsFailure(file_.ReadWholeRecord(number, &record_))) return E_FAIL;
  // The record's bytes stay intact in record_ meanwhile, since the tables are read into local
  // buffers. A failure here returns before anything has been written to the record.
  RETURN_IF_FAILED(LoadDescriptors(side));
  ConvertRecord(number, record_, record, side);
  return kOk;
}

// Only the side that the file has the layout of takes the second table into account.
Result CHistoryFile::LoadDescriptors(uint32_t side) {
  if (has_descriptors_) return kOk;
  Bytes table;
  RETURN_IF_FAILED(ReadRawRecord(kDescriptorTableRecord, &table));
  auto descriptors = ParseDescriptorTable(table);
  if (!descriptors) return E_FAIL;

  Bytes replacements_bytes;
  // A second table that cannot be read counts as absent, but one that is read and does not parse
  // fails the whole load.
  const bool has_replacements =
      side == kHistoryLayoutSide && Succeeded(ReadRawRecord(kReplacementTableRecord, &replacements_bytes));
  if (has_replacements) {
    const auto replacements = ParseDescriptorTable(replacements_bytes);
    if (!replacements) return E_FAIL;
    for (const HistoryFieldDescriptor& replacement : *replacements) {
      // The replacement takes over the position of the descriptor it replaces, so the positions of
      // the values do not shift. With replaces at 4, the value at index 4 is read by the new
      // descriptor. An index outside the table is ignored.
      if (InRange(replacement.replaces, *descriptors)) (*descriptors)[replacement.replaces] = replacement;
    }
  }
  // Set only after both tables have parsed, so that after a failure the next read loads them
  // again.
  descriptors_ = std::move(*descriptors);
  has_descriptors_ = true;
  return kOk;
}

// The own-side mark at the start of a name tells whose value it is. The partner side skips marked
// names, except for the modification time. The other side takes them with the mark removed,
// because the fields of its record are labelled without it, and takes unmarked names as they are.
void CHistoryFile::ConvertRecord(int32_t number, ByteSpan stored, CRecordImpl& record, uint32_t side) {
  const bool is_partner = side == kHistoryPartnerSide;
  for (size_t index = 0; index < descriptors_.size(); ++index) {
    const HistoryFieldDescriptor& descriptor = descriptors_[index];
    const std::string_view name = NameOf(descriptor);
    const bool is_own = name.starts_with(kOwnSideMark);
    const bool is_time = name == kModificationTimeLabel;
    const bool is_marked_time = IsMarkedTime(name);

    if (is_partner && is_own && name.find(kModificationTimeLabel) == std::string_view::npos) continue;
    if (name == std::string_view(kRepeatLabel)) {
      SetRecurrence(stored, index, record);
      continue;
    }
    if (name == std::string_view(kRepeatExceptionsLabel)) continue;  // read with kRepeatLabel
    const auto value = HistoryValue(stored, index);
    // The modification time is stored once for each side: the partner's under the marked label,
    // the other side's under the bare one.
    if ((is_time && !is_partner) || (is_marked_time && is_partner)) {
      if (value) SetModificationTime(descriptor, *value, record);
      continue;
    }
    if (is_time || is_marked_time) continue;  // the other side's
    // Has to come after the handling of times, because the time label starts with the reserved
    // mark too and would be skipped here.
    if (!is_partner && name.starts_with(kReservedMark) && name != kFolderGroupLabel) continue;
    if (!value) continue;
    const std::string_view label = !is_partner && is_own ? name.substr(1) : name;
    SetFieldValue(number, descriptor, label, *value, record);
  }
}

// The two parts of a recurrence are the value of kRepeatLabel and that of the descriptor after it.
void CHistoryFile::SetRecurrence(ByteSpan stored, size_t index, CRecordImpl& record) {
  if (index + 1 >= descriptors_.size()) return;
  const auto pattern = HistoryValue(stored, index);
  const auto exceptions = HistoryValue(stored, index + 1);
  if (!pattern || !exceptions) return;
  IPrivRecordField* raw = nullptr;
  if (Failed(record.GetRepeatField(&raw))) return;
  const auto field = RefPtr<IPrivRecordField>::Adopt(raw);
  // Each part is preceded by its size as a 32-bit number, so parts of 144 and 12 bytes make 4 +
  // 144 + 4 + 12 = 164 bytes.
  ByteWriter binary;
  binary.Write(static_cast<uint32_t>(pattern->size()));
  binary.WriteBytes(*pattern);
  binary.Write(static_cast<uint32_t>(exceptions->size()));
  binary.WriteBytes(*exceptions);
  IgnoreFailure(field->SetBinary(binary.bytes().data(), static_cast<uint32_t>(binary.size())),
                "a history record shows what could be converted");
}

// The field is added to the record first, because SetValue looks for it by label and item number.
// Both therefore use the same label and item 1.
void CHistoryFile::SetModificationTime(const HistoryFieldDescriptor& descriptor, ByteSpan value, CRecordImpl& record) {
  LegacyFieldDefinition definition{};
  SetFixedText(definition.Label, kModificationTimeLabel);
  SetFixedText(definition.Name, kModificationTimeLabel);
  definition.ItemNo = 1;
  definition.Type = descriptor.type;
  definition.MapCode = kModificationTimeMapCode;
  definition.Attribs = kModificationTimeAttribs;
  // No field of the other record is mapped to this one, which is why
  // CSyncConflictImpl::GetFieldValue pairs modification times by name.
  definition.mapped_index = -1;
  if (Failed(record.AddLegacyField(&definition))) return;
  IgnoreFailure(SetValue(record, kModificationTimeLabel, 1, UnescapeHistoryText(value, kSpace), kAnyAttribsEx),
                "a history record shows what could be converted");
}

void CHistoryFile::SetFieldValue(int32_t number, const HistoryFieldDescriptor& descriptor, std::string_view label,
                                 ByteSpan value, CRecordImpl& record) {
  const uint32_t attribs = descriptor.Attribs;
  const uint32_t attribs_ex = descriptor.AttribsEx;
  std::string text;
  if (kTextTypes.find(descriptor.type) != std::string_view::npos) {
    text = UnescapeHistoryText(value, attribs & kMultiLineAttribs ? kLineBreak : kSpace);
    const char* mapped = nullptr;
    const std::string key = text;
    const std::string name(NameOf(descriptor));
    // The map is asked by the descriptor's full name, including a mark that the label may have
    // lost. When there is no match, the stored key itself becomes the value.
    if ((attribs & kFieldFlagFixedList) && value_maps_ &&
        Succeeded(value_maps_->GetMappedValue(name.c_str(), key.c_str(), &mapped)) && mapped) {
      text = mapped;
    }
  } else {
    text = std::string(UpToNul(AsText(value)));
  }
  // When item 1 cannot be set, the other items and the attachments are left out as well.
  if (Failed(SetValue(record, label, 1, text, attribs_ex))) return;

  if (attribs & kFieldFlagGroupHead) {
    int32_t count = 0;
    const std::string label_text(label);
    if (Failed(record.CountFieldItems(label_text.c_str(), &count))) return;
    Result last = kOk;
    if (count > 1) {
      for (int32_t item = 2; item < count + 2; ++item) {
        last = SetValue(record, label, item, SplitValues(text, item), attribs_ex);
      }
    }
    if (Failed(last)) return;
  }
  if (attribs_ex & kHistoryAttribExAttachments) SetAttachmentsTransfer(number, label, record);
}

// On the field that took the value: a field of the side whose values are marked has the Label without the mark.
void CHistoryFile::SetAttachmentsTransfer(int32_t number, std::string_view label, CRecordImpl& record) {
  if (!attachments_) return;
  const std::u16string wide_label = platform::Utf8ToUtf16(label);
  IPrivRecordField* raw = nullptr;
  if (Failed(record.FindFieldByLabelAndItemNo(wide_label.c_str(), 1, &raw)) || !raw) return;
  const auto field = RefPtr<IPrivRecordField>::Adopt(raw);
  auto transfer = MakeRef<CSyncSummaryAttachXfer>(attachments_, number);
  // Detach gives up the reference held here, so the transfer is not released when this function
  // ends.
  IgnoreFailure(field->SetAttachmentRef(static_cast<IHistoryTransfer*>(transfer.Detach()), kHistoryTransfer),
                "the field takes any transfer");
}

}  // namespace zrbond
