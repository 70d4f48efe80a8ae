/*
 * Supplies the benchmarks with a scratch folder, repeatable text and a way to register and fail a
 * measure. The folder is made on the first SharedFolder call and emptied and removed at normal
 * exit. All text is drawn from one 32-bit state that each Number call advances, so the order of
 * calls decides the result.
 */
#include "bench_support.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"

namespace zrbond::bench {
namespace {

constexpr std::array<std::string_view, 48> kWords = {
    "the",     "meeting", "about",    "budget", "moved",   "to",       "next",    "week",   "please",   "call",
    "back",    "when",    "you",      "have",   "a",       "moment",   "notes",   "from",   "our",      "visit",
    "at",      "office",  "customer", "asked",  "for",     "new",      "prices",  "and",    "delivery", "dates",
    "project", "review",  "lunch",    "with",   "team",    "bring",    "slides",  "report", "is",       "ready",
    "in",      "shared",  "folder",   "thanks", "regards", "tomorrow", "morning", "travel",
};

}  // namespace

BenchFolder::BenchFolder() {
  platform::TemporaryFile name;
  if (name.Create("bench", "") != platform::Error::kOk) std::abort();
  path_ = name.path() + ".d";
  if (platform::MakeFolder(path_) != platform::Error::kOk) std::abort();
}

BenchFolder::~BenchFolder() {
  std::vector<std::string> names;
  // A scratch folder left behind harms no later run.
  IgnoreFailure(platform::ListFolder(path_, &names), "an unlisted folder keeps its files");
  for (const std::string& name : names) IgnoreFailure(platform::RemoveFile(Path(name)), "a scratch file");
  IgnoreFailure(platform::RemoveFolder(path_), "a scratch folder");
}

std::string BenchFolder::Path(std::string_view name) const { return platform::JoinPath(path_, name); }

const BenchFolder& SharedFolder() {
  static const BenchFolder folder;
  return folder;
}

// The state wraps modulo 2^32. Its low bits repeat in short cycles, so the lowest eight are
// dropped before the remainder is taken. The result is below limit, which must not be zero.
uint32_t TextMaker::Number(uint32_t limit) {
  state_ = state_ * 1664525U + 1013904223U;
  return (state_ >> 8) % limit;
}

std::string_view TextMaker::Word() { return kWords[Number(kWords.size())]; }

std::string TextMaker::Text(size_t size) {
  std::string text;
  while (text.size() < size) {
    std::string sentence(Word());
    // Works because every entry of kWords starts with a lowercase ASCII letter.
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    // Number(10) gives 0 to 9, so 4 to 13 words follow the first.
    for (uint32_t words = 4 + Number(10); words > 0; --words) sentence.append(" ").append(Word());
    text.append(sentence).append(". ");
  }
  // The last sentence usually overshoots, so the cut may fall inside a word.
  text.resize(size);
  return text;
}

void RegisterSide(const std::string& name, std::function<void(benchmark::State&)> run) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(run))->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// SkipWithError does not leave the calling function, so callers return by themselves.
void Fail(benchmark::State& state, const std::string& what) { state.SkipWithError(what.c_str()); }

}  // namespace zrbond::bench
