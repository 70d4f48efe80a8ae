#include "platform/environment.h"

#include <charconv>

namespace zrbond::platform {

std::vector<int64_t> ReadEnvironmentNumbers(const char* name) {
  const std::optional<std::string> text = ReadEnvironment(name);
  if (!text) return {};
  std::vector<int64_t> numbers;
  const char* const end = text->data() + text->size();
  for (const char* next = text->data();;) {
    const auto [stop, error] = std::from_chars(next, end, numbers.emplace_back());
    if (error != std::errc()) return {};
    if (stop == end) return numbers;
    if (*stop != ',') return {};
    next = stop + 1;
  }
}

}  // namespace zrbond::platform
