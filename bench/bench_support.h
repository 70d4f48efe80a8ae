// What the measures share: a folder of their own, text that reads like what people store, and the naming of the two
// sides of each ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zrbond::bench {

// A new folder in the temporary folder, removed with the files directly inside it when the program ends.
class BenchFolder {
 public:
  BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder();

  std::string Path(std::string_view name) const;

 private:
  std::string path_;
};

// The one folder of the whole run. Fixtures are made once and kept in it, since each measure is run many times.
const BenchFolder& SharedFolder();

// Words and sentences of plain text, the same for the same seed.
class TextMaker {
 public:
  explicit TextMaker(uint32_t seed) : state_(seed * 2654435761U + 1) {}

  std::string_view Word();
  // About `size` bytes of sentences, cut to exactly that many.
  std::string Text(size_t size);
  uint32_t Number(uint32_t limit);

 private:
  uint32_t state_;
};

// Registers one side of a ratio: the median of the repetitions of `run` is what the ratio takes.
void RegisterSide(const std::string& name, std::function<void(benchmark::State&)> run);

// Stops the measure with a message when a step that is measured did not do its work.
void Fail(benchmark::State& state, const std::string& what);

}  // namespace zrbond::bench
