/*
 * Hands out the four texts of a stored conflict field, each taken from its fixed-size array by
 * FixedText and copied to the caller by TextOut.
 */
#include "results/outcome/conflict_field.h"

#include "platform/bytes.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

// There is no query of the size alone: the buffer is required.
[[nodiscard]] Result TextOut(std::u16string_view text, Char* buffer, int32_t* size) {
  // Checked before anything reads the size, which tells the room on the way in.
  if (!buffer || !size) return SE_E_NULL_POINTER;
  return CopyTextOut(text, buffer, NegativeAsNoRoom(size));
}

}  // namespace

Result CConflictFieldImpl::GetName(Char* buffer, int32_t* size) {
  return TextOut(FixedText(record_.first_name), buffer, size);
}

// This is the second stored name, by which ApplyStoredConflict finds the field in the other
// record.
Result CConflictFieldImpl::GetDisplayName(Char* buffer, int32_t* size) {
  return TextOut(FixedText(record_.second_name), buffer, size);
}

Result CConflictFieldImpl::GetFirstValue(Char* buffer, int32_t* size) {
  return TextOut(FixedText(record_.first_value), buffer, size);
}

Result CConflictFieldImpl::GetSecondValue(Char* buffer, int32_t* size) {
  return TextOut(FixedText(record_.second_value), buffer, size);
}

}  // namespace zrbond
