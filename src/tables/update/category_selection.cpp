#include "tables/update/category_selection.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "peers/connector_registration.h"

namespace zrbond {
namespace {

constexpr uint32_t kBitsPerWord = 32;
constexpr uint32_t kMaxWords = std::numeric_limits<int32_t>::max() / (kBitsPerWord * sizeof(Guid));

uint32_t WordAt(const CategoryMask& mask, uint32_t index) {
  uint32_t word = 0;
  const auto* words = reinterpret_cast<const std::byte*>(&mask) + offsetof(CategoryMask, words);
  std::memcpy(&word, words + index * sizeof(word), sizeof(word));
  return word;
}

}  // namespace

std::optional<std::vector<Guid>> SelectedCategories(const CategoryMask& mask) {
  if (mask.count > kMaxWords) return std::nullopt;
  std::vector<Guid> categories;
  for (uint32_t index = 0; index < mask.count; ++index) {
    const uint32_t word = WordAt(mask, index);
    for (uint32_t bit = 0; bit < kBitsPerWord; ++bit) {
      if (word & (1U << bit)) categories.push_back(CategoryId(index * kBitsPerWord + bit));
    }
  }
  return categories;
}

bool SystemMatchesMask(const SystemRecord& system, const CategoryMask& mask) {
  for (uint32_t index = 0; index < std::min(mask.count, kCategoryMaskWords); ++index) {
    if (system.ProductFlag[index] & WordAt(mask, index)) return true;
  }
  return mask.count == 0;
}

}  // namespace zrbond
