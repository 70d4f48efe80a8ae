// Table texts of small made-up connectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zrbond/base.h"

namespace zrbond::test {

inline constexpr Guid kAlpha = {0xA1FA0000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xAB}};
inline constexpr Guid kBeta = {0xBE7A0000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xCD}};

// A system with one address section. Its name is its SystemCode too, and the name of its field lists.
struct MadeUpSystem {
  int id;
  std::string name;
  Guid connector = kAlpha;
  std::vector<int> lists = {};  // their indexes
  bool companion = false;       // names its class as ICompanionCLSID
  uint32_t product_flags = 0x1;
};

std::string ConnectorText(const std::vector<MadeUpSystem>& systems);

}  // namespace zrbond::test
