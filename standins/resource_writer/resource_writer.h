// Lays out a Windows module (a 32-bit PE file) that holds nothing but resources.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zrbond::standin {

struct Resources {
  std::map<std::string, std::string> data;  // RCDATA by name
  std::map<uint16_t, std::string> strings;  // UTF-8, by id
};

// The bytes of the file, which platform::ResourceModule reads on every system.
std::string BuildResourceModule(const Resources& resources);

}  // namespace zrbond::standin
