// Whether two fields hold the same value. The comparison library has the last word on that.
#include <string>

#include "platform/text.h"
#include "records/imported_library.h"
#include "records/record_field.h"
#include "records/recurrence/recurrence_binary.h"

namespace zrbond {
namespace {

// What the comparison library is told about the field whose values it gets.
struct ComparedField {
  std::string label;
  char type_letter;
  uint32_t attribs;
  uint32_t attribs_ex;
};

// The library answers whether the values differ, so its 0 means a match. Lengths are passed in
// bytes.
bool BytesMatch(FieldValuesDifferFunction* differ, const ComparedField& field, ByteSpan first, ByteSpan second) {
  return differ(field.label.c_str(), first.data(), second.data(), static_cast<uint32_t>(first.size()),
                static_cast<uint32_t>(second.size()), field.type_letter, field.attribs, field.attribs_ex) == 0;
}

bool RecurrencesMatch(FieldValuesDifferFunction* differ, const ComparedField& field, ByteSpan first, ByteSpan second) {
  // Binaries this short hold no recurrence, and two of them match whatever their bytes are.
  if (first.size() <= kNoRecurrenceSize && second.size() <= kNoRecurrenceSize) return true;
  // Reached when at least one side has a recurrence. A binary too short to hold the exceptions
  // cannot match, and the subspan calls below rely on that length.
  if (first.size() < kExceptionsOffset || second.size() < kExceptionsOffset) return false;

  const auto pattern_of = [](ByteSpan binary) { return binary.subspan(kPatternOffset, sizeof(RepeatPattern)); };
  // The library knows this label with its capital letter.
  const ComparedField exceptions{.label = "_RepExcl", .type_letter = 'Y', .attribs = 0, .attribs_ex = 0};
  // The pattern goes under the field's own label and attributes, the exceptions under theirs. Both
  // must match; bytes outside these two parts are not compared.
  return BytesMatch(differ, field, pattern_of(first), pattern_of(second)) &&
         BytesMatch(differ, exceptions, first.subspan(kExceptionsOffset), second.subspan(kExceptionsOffset));
}

}  // namespace

// Has the parameters of the library's own function and passes them on unchanged.
int32_t ZRBOND_STDCALL ValuesDifferByLibrary(const char* label, const void* first, const void* second,
                                             uint32_t first_length, uint32_t second_length, char type_letter,
                                             uint32_t attribs, uint32_t attribs_ex) {
  // Looked up on the first call and kept. The names cover plain and decorated exports: the suffix
  // @32 is the size of the arguments under 32-bit stdcall, eight of 4 bytes each.
  static auto* const differ =
      ImportedLibrary(kFieldComparisonLibrary)
          .Find<FieldValuesDifferFunction>(
              {"_TIFFieldValuesDifferEx", "_TIFFieldValuesDifferEx@32", "TIFFieldValuesDifferEx"});
  // Without the library, values count as different.
  if (!differ) return 1;
  return differ(label, first, second, first_length, second_length, type_letter, attribs, attribs_ex);
}

// Label, type and attributes are taken from this field, not from `other`. A binary on one side and
// a text on the other never match.
bool CRecordFieldImpl::FieldValuesMatch(const CRecordFieldImpl& other, FieldValuesDifferFunction* differ) const {
  const FieldRecord& record = description_->record();
  const ComparedField field{.label = std::string(FixedText(record.Label)),
                            .type_letter = static_cast<char>(record.Type),
                            .attribs = record.Attribs,
                            .attribs_ex = attribs_ex_};
  if (binary_ && other.binary_) {
    // Of the binary fields only the recurrence can match; others count as different even with
    // equal bytes.
    return field.label == kRepeatLabel && RecurrencesMatch(differ, field, *binary_, *other.binary_);
  }
  if (!text_ || !other.text_) return false;
  // The UTF-8 strings are temporaries that last until BytesMatch returns, so the spans over them
  // must not be kept.
  return BytesMatch(differ, field, TextBytes(platform::Utf16ToUtf8(*text_)),
                    TextBytes(platform::Utf16ToUtf8(*other.text_)));
}

}  // namespace zrbond
