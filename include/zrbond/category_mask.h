// The block with which a host chooses the connector categories that a tables update takes in.
#pragma once

#include <cstdint>

namespace zrbond {

// The number of words in which a connector's tables can name its categories.
inline constexpr uint32_t kCategoryMaskWords = 8;

// Chooses the connectors that a tables update takes in. Bit i of word w selects component category 32 * w + i, whose
// identifier is {6E31B7A4-2D95-4C08-9F1A-7B2C40E8D356} with that number added to its first field. The update also
// removes the connectors outside the chosen categories from the tables, with their field maps, unless count is 0.
//
// Exactly `count` words are read, so a host may pass a shorter or a longer block of the same shape.
struct CategoryMask {
  uint32_t count;
  uint32_t words[kCategoryMaskWords];
};

}  // namespace zrbond
