#include "records/recipients/address_types.h"

#include <algorithm>
#include <iterator>

#include "platform/text.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

// By code.
constexpr std::string_view kNames[] = {"3COM", "ATT",   "CCMAIL", "EX",    "FAX", "LNOTES", "MCI",
                                       "MHS",  "MS",    "MSA",    "MSFAX", "MSN", "NGW",    "PROFS",
                                       "SMTP", "SNADS", "TELEX",  "X400",  "X500"};
static_assert(std::size(kNames) == kAddressTypeUnknown);

}  // namespace

int32_t AddressTypeFromNameA(std::string_view name) {
  return static_cast<int32_t>(std::find(std::begin(kNames), std::end(kNames), name) - std::begin(kNames));
}

int32_t AddressTypeFromNameW(std::u16string_view name) { return AddressTypeFromNameA(platform::Utf16ToUtf8(name)); }

std::string_view AddressTypeNameA(int32_t code) { return InRange(code, kNames) ? kNames[code] : ""; }

std::u16string AddressTypeNameW(int32_t code) { return platform::Utf8ToUtf16(AddressTypeNameA(code)); }

}  // namespace zrbond
