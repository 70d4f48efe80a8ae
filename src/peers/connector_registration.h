// How a connector is entered in the registry: as a COM class that implements one or more component categories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guid.h"
#include "zrbond/base.h"

namespace zrbond {

// The identifier of the component category with that number.
constexpr Guid CategoryId(uint32_t category) {
  return {0x6E31B7A4 + category, 0x2D95, 0x4C08, {0x9F, 0x1A, 0x7B, 0x2C, 0x40, 0xE8, 0xD3, 0x56}};
}

// Below HKEY_CLASSES_ROOT: the key of a class, and the key whose default value is the path of its module.
inline std::string ClassKeyPath(std::string_view class_text) { return "CLSID\\" + std::string(class_text); }
inline std::string ServerKeyPath(std::string_view class_text) { return ClassKeyPath(class_text) + "\\InprocServer32"; }

// Below the key of a class: the key that exists when the class implements the category.
inline std::string CategoryKeyPath(const Guid& category_id) {
  return "Implemented Categories\\" + platform::GuidToText(category_id);
}

}  // namespace zrbond
