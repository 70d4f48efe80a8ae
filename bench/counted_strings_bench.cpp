// Adding ten times as many texts to a counted-string array should take about ten times as long.
#include <string>
#include <vector>

#include "bench_support.h"
#include "runtime/memory/counted_string.h"

namespace zrbond::bench {
namespace {

void AddTexts(benchmark::State& state, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(std::to_string(i));
  for (auto _ : state) {
    CountedStringArray array;
    for (const std::string& text : texts) {
      if (array.Add(text.c_str()) < 0) return Fail(state, "a text was not added");
    }
    if (array.count != count) return Fail(state, "texts are missing");
    benchmark::DoNotOptimize(array.items);
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {5000, 50000}) {
    RegisterSide("counted_array_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { AddTexts(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
