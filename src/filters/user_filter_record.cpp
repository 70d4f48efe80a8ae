#include "filters/user_filter_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "filters/operator_tables.h"
#include "platform/bytes.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("UserFilt");

// The head of a record from before the signature; the expression follows it.
ZRBOND_BEGIN_STORED
struct OldestUserFilterHead {
  char name[kUserFilterNameLength];
  char paired_system_id[3];  // decimal
  char section_id[3];        // decimal
  char logic;
};
ZRBOND_END_STORED
static_assert(sizeof(OldestUserFilterHead) == 71);

constexpr size_t kExpressionAt = sizeof(UserFilterHead);
constexpr std::string_view kNoFieldList = "ffff";
// What version 0x402 added in front of each tuple, and 0x403 behind that.
constexpr std::string_view kTuplePrefix402 = "0000";
constexpr std::string_view kTupleHead403 = "00000000000000000000";

// The head at the start of `record`. What a short record lacks stays zero, so that neither its signature nor its
// version can match.
template <PlainData Head>
Head HeadOf(std::string_view record) {
  return ByteReader(TextBytes(record)).ReadOver(Head{});
}

// A head whose text fields are all blank, as a new record starts.
UserFilterHead BlankHead() {
  UserFilterHead head{};
  std::ranges::fill(head.name, ' ');
  std::ranges::fill(head.paired_system_id, ' ');
  std::ranges::fill(head.section_id, ' ');
  std::ranges::fill(head.field_list_index, ' ');
  head.flag = ' ';
  head.logic = ' ';
  return head;
}

template <size_t N>
std::string_view Field(const char (&field)[N]) {
  return {field, N};
}

// The leading digits of a fixed-width field after its leading spaces; 0 when there are none. The fields are too
// narrow to overflow.
uint32_t ReadNumber(std::string_view field, int base) {
  field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
  uint32_t value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value, base);
  return value;
}

uint32_t ReadDigit(char c) { return c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0; }

bool IsSeparator(char c) { return c == kItemSeparator || c == kOldItemSeparator; }

// A length-prefixed part at the start of `expression`: its text and what follows it.
bool ReadPart(std::string_view expression, std::string_view* part, std::string_view* rest) {
  if (expression.size() < kPartLengthDigits) return false;
  size_t length = 0;
  for (size_t i = 0; i < kPartLengthDigits; ++i) {
    if (expression[i] < '0' || expression[i] > '9') return false;
    length = length * 10 + static_cast<size_t>(expression[i] - '0');
  }
  if (expression.size() - kPartLengthDigits < length) return false;
  *part = expression.substr(kPartLengthDigits, length);
  *rest = expression.substr(kPartLengthDigits + length);
  return true;
}

// One piece of an old tuple: its kind byte, then text up to a separator or the end. Returns the position after it.
size_t ScanPiece(std::string_view part, size_t at) {
  ++at;  // the kind byte, whatever its value
  while (at < part.size() && !IsSeparator(part[at])) ++at;
  return at;
}

// The end of the tuple that starts at `at`, and its operator kind, or npos for a tuple that breaks off.
size_t ScanOldTuple(std::string_view part, size_t at) {
  if (at >= part.size()) return std::string_view::npos;
  at = ScanPiece(part, at);
  if (at >= part.size()) return std::string_view::npos;
  ++at;  // the separator after the field
  if (at >= part.size()) return std::string_view::npos;
  const auto operator_kind = static_cast<uint8_t>(part[at]);
  at = ScanPiece(part, at);
  if (operator_kind == kOperatorIs) return at;  // a boolean test has no value
  if (at >= part.size()) return std::string_view::npos;
  ++at;
  if (at >= part.size()) return std::string_view::npos;
  return ScanPiece(part, at);
}

// Rewrites each tuple of a part: `convert` gets the tuple text and appends its new form.
template <typename Convert>
bool ConvertTuples(std::string_view expression, size_t tuple_offset, Convert convert, std::string* out) {
  std::string_view part;
  std::string_view rest;
  if (!ReadPart(expression, &part, &rest)) return false;
  std::string converted;
  size_t at = 0;
  while (at < part.size()) {
    if (part.size() - at < tuple_offset) return false;
    const size_t end = ScanOldTuple(part, at + tuple_offset);
    if (end == std::string_view::npos) return false;
    convert(part.substr(at, end - at), &converted);
    at = end;
    if (at < part.size()) converted += part[at++];  // the separator before the next tuple
  }
  out->clear();
  if (!AppendPart(converted, out)) return false;
  out->append(rest);
  return true;
}

bool ConvertAllSteps(std::string_view expression, uint16_t from_version, std::string* out) {
  std::string text(expression);
  std::string next;
  if (from_version <= kUserFilterVersion401) {
    if (!ConvertExpr401To402(text, &next)) return kLog.Trace("Error in ConvertExpr401To402"), false;
    text.swap(next);
  }
  if (from_version <= kUserFilterVersion402) {
    if (!ConvertExpr402To403(text, &next)) return kLog.Trace("Error in ConvertExpr402To403"), false;
    text.swap(next);
  }
  if (!ConvertExpr403To404(text, &next)) return kLog.Trace("Error in ConvertExpr403To404"), false;
  *out = std::move(next);
  return true;
}

// `text` over the start of a fixed-width field, cut to its width; the rest of the field keeps what it held.
template <size_t N>
void PutText(char (&field)[N], std::string_view text) {
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

std::string RecordText(const UserFilterHead& head, std::string_view expression) {
  std::string record(AsText(BytesOf(head)));
  record.append(expression);
  return record;
}

}  // namespace

bool IsUserFilterRecord(std::string_view record) {
  return HeadOf<UserFilterHead>(record).signature == kUserFilterSignature;
}

bool IsCurrentUserFilterVersion(std::string_view record) {
  return HeadOf<UserFilterHead>(record).version >= kUserFilterVersion;
}

bool ReadUserFilterHead(std::string_view record, UserFilterFields* fields) {
  const std::optional<UserFilterHead> read = ByteReader(TextBytes(record)).Read<UserFilterHead>();
  if (!read) return false;
  const UserFilterHead& head = *read;
  std::string_view name(head.name, sizeof(head.name));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  fields->name = std::string(UpToNul(name));
  fields->paired_system_id = static_cast<uint16_t>(ReadNumber(Field(head.paired_system_id), 16));
  fields->section_id = static_cast<uint16_t>(ReadNumber(Field(head.section_id), 16));
  fields->field_list_index = static_cast<uint16_t>(ReadNumber(Field(head.field_list_index), 16));
  fields->flag = ReadDigit(head.flag);
  fields->logic = ReadDigit(head.logic);
  fields->new_format = head.version == kUserFilterVersionNewFormat;
  return true;
}

std::string MakeUserFilterRecord(const UserFilterFields& fields, std::string_view expression) {
  UserFilterHead head = BlankHead();
  head.signature = kUserFilterSignature;
  head.version = fields.new_format ? kUserFilterVersionNewFormat : kUserFilterVersion;
  PutText(head.name, fields.name);
  PutText(head.paired_system_id, StringPrintf("%02x", fields.paired_system_id & 0xFFu));
  PutText(head.section_id, StringPrintf("%02x", fields.section_id & 0xFFu));
  PutText(head.field_list_index, StringPrintf("%04x", static_cast<unsigned>(fields.field_list_index)));
  head.flag = static_cast<char>('0' + fields.flag % 10);
  head.logic = static_cast<char>('0' + fields.logic % 10);
  return RecordText(head, expression);
}

bool SplitExpressionArea(std::string_view record, ExpressionParts* parts) {
  if (record.size() < kExpressionAt) return false;
  return SplitExpression(UpToNul(record.substr(kExpressionAt)), parts);
}

bool SplitExpression(std::string_view area, ExpressionParts* parts) {
  parts->area = area;
  std::string_view rest;
  if (!ReadPart(parts->area, &parts->part1, &rest)) return false;
  parts->part2 = {};
  if (parts->part1.empty()) return true;  // a filter without tuples has no condition text
  std::string_view after;
  return ReadPart(rest, &parts->part2, &after);
}

bool AppendPart(std::string_view text, std::string* out) {
  if (text.size() > kMaxPartLength) return false;
  *out += StringPrintf("%04d", static_cast<int>(text.size()));
  out->append(text);
  return true;
}

bool ConvertExpr401To402(std::string_view expression, std::string* out) {
  return ConvertTuples(
      expression, 0,
      [](std::string_view tuple, std::string* converted) {
        converted->append(kTuplePrefix402);
        converted->append(tuple);
      },
      out);
}

bool ConvertExpr402To403(std::string_view expression, std::string* out) {
  return ConvertTuples(
      expression, kTuplePrefix402.size(),
      [](std::string_view tuple, std::string* converted) {
        converted->append(tuple.substr(0, kTuplePrefix402.size()));
        converted->append(kTupleHead403);
        converted->append(tuple.substr(kTuplePrefix402.size()));
      },
      out);
}

bool ConvertExpr403To404(std::string_view expression, std::string* out) {
  std::string_view part;
  std::string_view rest;
  if (!ReadPart(expression, &part, &rest)) return false;
  *out = expression;
  std::ranges::replace(*out, kOldItemSeparator, kItemSeparator);
  return true;
}

bool ConvertUserFilterRecord(std::string_view old_record, std::string* new_record) {
  old_record = UpToNul(old_record);
  UserFilterHead head = BlankHead();
  std::string_view expression;
  uint16_t version = 0;
  if (!IsUserFilterRecord(old_record)) {
    const std::optional<OldestUserFilterHead> oldest = ByteReader(TextBytes(old_record)).Read<OldestUserFilterHead>();
    if (!oldest) return false;
    const uint32_t system = ReadNumber(Field(oldest->paired_system_id), 10);
    const uint32_t section = ReadNumber(Field(oldest->section_id), 10);
    std::ranges::copy(oldest->name, head.name);
    PutText(head.paired_system_id, StringPrintf("%02x", system & 0xFFu));
    PutText(head.section_id, StringPrintf("%02x", section & 0xFFu));
    PutText(head.field_list_index, kNoFieldList);
    head.flag = '0';
    head.logic = oldest->logic;
    expression = old_record.substr(sizeof(OldestUserFilterHead));
  } else {
    version = HeadOf<UserFilterHead>(old_record).version;
    if (version != kUserFilterVersion401 && version != kUserFilterVersion402 && version != kUserFilterVersion403) {
      return false;
    }
    const std::optional<UserFilterHead> versioned = ByteReader(TextBytes(old_record)).Read<UserFilterHead>();
    if (!versioned) return false;
    head = *versioned;  // all but the version carries over as it is
    expression = old_record.substr(kExpressionAt);
  }
  std::string converted;
  if (!ConvertAllSteps(expression, version, &converted)) return false;
  head.signature = kUserFilterSignature;
  head.version = kUserFilterVersion;
  *new_record = RecordText(head, converted);
  return true;
}

bool ReadUserFilterRecord(RecordFile& file, int32_t key, std::string* record) {
  int32_t offset = 0;
  if (RecordFileGetKeyOffset(file, key, &offset) != kTableOk || !IsRecordOffset(offset)) return false;
  const Bytes data = RecordFileReadAll(file, offset);
  if (data.empty()) return false;
  std::string text(UpToNul(AsText(data)));
  bool converted = false;
  for (bool first = true; !IsUserFilterRecord(text) || !IsCurrentUserFilterVersion(text); first = false) {
    std::string next;
    if (!ConvertUserFilterRecord(text, &next)) {
      kLog.Trace(StringPrintf("Error in ConvertRecord [%lx] [%lx]",
                              static_cast<unsigned long>(HeadOf<UserFilterHead>(text).signature),
                              static_cast<unsigned long>(HeadOf<UserFilterHead>(text).version)));
      return false;
    }
    text = std::move(next);
    converted = true;
    if (!first) break;  // a record that two conversions do not bring up to date is not one of ours
  }
  if (!IsUserFilterRecord(text) || !IsCurrentUserFilterVersion(text)) return false;
  if (converted) {
    const std::string stored = text + '\0';
    // A record that cannot be brought up to date on the disk is converted again at the next reading.
    int32_t new_offset = offset;
    if (RecordFileRewrite(file, &new_offset, TextBytes(stored)) == kTableOk) {
      static_cast<void>(RecordFileSetKeyOffset(file, key, new_offset));
    }
  }
  *record = std::move(text);
  return true;
}

}  // namespace zrbond
