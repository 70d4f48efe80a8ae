// Between an AddressTypeCode and the name by which recipient texts and attendees know the type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zrbond/recipients.h"

namespace zrbond {

// Case-sensitive. kAddressTypeUnknown for any other name, the empty one included.
int32_t AddressTypeFromNameA(std::string_view name);
int32_t AddressTypeFromNameW(std::u16string_view name);

// Empty for kAddressTypeUnknown and for what is no code.
std::string_view AddressTypeNameA(int32_t code);
std::u16string AddressTypeNameW(int32_t code);

}  // namespace zrbond
