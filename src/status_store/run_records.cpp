/*
 * Parses the identifier texts of a stored systems record into Guids, by way of UTF-8, with zeros
 * standing in for a failed parse.
 */
#include "status_store/run_records.h"

#include "platform/bytes.h"
#include "platform/guid.h"
#include "platform/text.h"

namespace zrbond {
namespace {

Guid GuidOrZeros(std::u16string_view text) { return platform::ParseGuid(platform::Utf16ToUtf8(text)).value_or(Guid{}); }

}  // namespace

Guid SystemsInfoRecord::MainGuid() const { return GuidOrZeros(FixedText(main_system)); }

Guid SystemsInfoRecord::OtherGuid() const { return GuidOrZeros(FixedText(other_system)); }

}  // namespace zrbond
