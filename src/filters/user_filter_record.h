// The records of the filters file "FILTERS.ZR": the current layout, the older ones, and reading a record with its
// conversion to the current layout.
//
// A record is an 80-byte head, the expression area and a NUL. The expression area is part 1, the tuple list, as four
// decimal digits of length and that many bytes, then part 2, the condition text, in the same form; a filter without
// tuples stores only "0000". All text is 8-bit and passed through as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/abi.h"
#include "tables/record_file.h"

namespace zrbond {

inline constexpr char kFiltersFileName[] = "FILTERS.ZR";
inline constexpr uint32_t kUserFilterSignature = 0xF00BAA99;
inline constexpr uint16_t kUserFilterVersion401 = 0x401;
inline constexpr uint16_t kUserFilterVersion402 = 0x402;
inline constexpr uint16_t kUserFilterVersion403 = 0x403;
inline constexpr uint16_t kUserFilterVersion = 0x404;
inline constexpr uint16_t kUserFilterVersionNewFormat = 0x405;

inline constexpr size_t kUserFilterNameLength = 64;
inline constexpr size_t kMaxPartLength = 9999;  // what four decimal digits can count
inline constexpr size_t kPartLengthDigits = 4;

// Separates tuples, their pieces and the tokens of the condition text. Files before version 0x404 used ';'.
inline constexpr char kItemSeparator = '\x08';
inline constexpr char kOldItemSeparator = ';';

ZRBOND_BEGIN_STORED
struct UserFilterHead {
  uint32_t signature;
  uint16_t version;
  char name[kUserFilterNameLength];  // padded with spaces
  char paired_system_id[2];          // "%02x"
  char section_id[2];                // "%02x"
  char field_list_index[4];          // "%04x"
  char flag;                         // "%01d"
  char logic;                        // "%01d"
};
ZRBOND_END_STORED
static_assert(sizeof(UserFilterHead) == 80);

// What the head of a current record says.
struct UserFilterFields {
  std::string name;  // without its padding
  uint16_t paired_system_id = 0;
  uint16_t section_id = 0;
  uint16_t field_list_index = 0;
  uint32_t flag = 0;
  uint32_t logic = 0;
  bool new_format = false;
};

bool IsUserFilterRecord(std::string_view record);
// Whether a record that has the signature needs no conversion.
bool IsCurrentUserFilterVersion(std::string_view record);

// False for a record shorter than its head.
bool ReadUserFilterHead(std::string_view record, UserFilterFields* fields);

// A whole record, with the expression area given.
std::string MakeUserFilterRecord(const UserFilterFields& fields, std::string_view expression);

// The expression area of a current record, checked: part 1 and, when part 1 is not empty, part 2 lie within the record.
// `part1` and `part2` are the texts without their length digits.
struct ExpressionParts {
  std::string_view area;
  std::string_view part1;
  std::string_view part2;
};
bool SplitExpressionArea(std::string_view record, ExpressionParts* parts);
// The same for an expression area by itself.
bool SplitExpression(std::string_view area, ExpressionParts* parts);

// "%04d" and the text; false for a text longer than kMaxPartLength.
bool AppendPart(std::string_view text, std::string* out);

// Converts a record of an older layout into the current one. False for an unknown version or malformed parts.
bool ConvertUserFilterRecord(std::string_view old_record, std::string* new_record);
// One step each, on a length-prefixed part followed by whatever the record holds behind it.
bool ConvertExpr401To402(std::string_view expression, std::string* out);
bool ConvertExpr402To403(std::string_view expression, std::string* out);
bool ConvertExpr403To404(std::string_view expression, std::string* out);

// Reads the record of a key in the current layout. A record of an older layout is converted and written back; when that
// write fails the key keeps its old record, and the read still succeeds.
bool ReadUserFilterRecord(RecordFile& file, int32_t key, std::string* record);

}  // namespace zrbond
