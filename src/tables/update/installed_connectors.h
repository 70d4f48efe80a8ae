// Which connectors are installed, and where: by the component categories manager and the registry.
#pragma once

#include <cstdint>

#include "tables/table_errors.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// The classes that implement at least one of the selected categories, each once. The registry is scanned when the
// manager fails or there is none. Returns 0 or kUpdateOutOfMemory.
TableError GetCategoryClasses(const CategoryMask& mask, std::vector<Guid>* classes);

// The path of the class's module; empty when its server key names none. Fails when that key does not open.
platform::Error ReadServerPath(std::string_view class_text, std::string* path);

// False only when the registry says that there is no such class. A key that merely cannot be opened is no reason to
// drop a user's field maps.
bool ClassKeyExists(std::string_view class_text);

}  // namespace zrbond
