// Compound files of ten times as many streams in one storage should take about ten times as long to write, and to
// open stream by stream; so should one more parameter in a parameter store of ten times as many.
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/parameters/product_info.h"
#include "platform/compound_file.h"
#include "platform/paths.h"

namespace zrbond::bench {
namespace {

// Names and contents of the size that the contents of attachments have in the status store: one stream each.
std::vector<std::string> StreamNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Content " + std::to_string(i * 7919 % count));
  return names;
}

bool WriteStreams(const std::string& path, const std::vector<std::string>& names, const std::string& content) {
  platform::CompoundFile file;
  platform::Storage storage;
  if (Failed(file.Create(path)) || Failed(file.root().CreateStorage("Contents", &storage))) return false;
  for (const std::string& name : names) {
    if (Failed(storage.WriteStream(name, content.data(), content.size()))) return false;
  }
  storage.Close();
  return Succeeded(file.Close());
}

std::string StreamContent() { return TextMaker(7).Text(300); }

void WriteMany(benchmark::State& state, int count) {
  const std::vector<std::string> names = StreamNames(count);
  const std::string content = StreamContent();
  const std::string path = SharedFolder().Path("written" + std::to_string(count) + ".stg");
  for (auto _ : state) {
    if (!WriteStreams(path, names, content)) return Fail(state, "the streams were not written");
  }
}

void OpenMany(benchmark::State& state, int count) {
  const std::vector<std::string> names = StreamNames(count);
  const std::string content = StreamContent();
  const std::string path = SharedFolder().Path("opened" + std::to_string(count) + ".stg");
  if (!WriteStreams(path, names, content)) return Fail(state, "no compound file");
  std::string read;
  for (auto _ : state) {
    platform::CompoundFile file;
    platform::Storage storage;
    if (Failed(file.Open(path, platform::StorageAccess::kRead)) ||
        Failed(file.root().OpenStorage("Contents", &storage)))
      return Fail(state, "the file was not opened");
    for (const std::string& name : names) {
      platform::Stream stream;
      if (Failed(storage.OpenStream(name, &stream)) || Failed(stream.ReadAll(&read)) || read != content)
        return Fail(state, "a stream was not read");
    }
  }
}

// A store that holds that many parameters of one product; empty when it could not be made.
std::string StoreWithParameters(int count) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(count); found != made.end()) return found->second;
  const std::string folder = SharedFolder().Path("parameters" + std::to_string(count));
  CProdInfo store(kDefaultCipherKey);
  bool ok = Succeeded(store.Open(folder));
  for (int i = 0; ok && i < count; ++i) {
    ok = Succeeded(store.WriteParameterValue("", "__Parameter" + std::to_string(i), "value " + std::to_string(i)));
  }
  ok = Succeeded(store.Close()) && ok;
  return made[count] = ok ? folder : std::string();
}

// One new name, and its removal, so that each repetition finds the store as it was.
void SetNewParameter(benchmark::State& state, int count) {
  const std::string folder = StoreWithParameters(count);
  if (folder.empty()) return Fail(state, "no parameter store");
  for (auto _ : state) {
    for (const bool write : {true, false}) {
      CProdInfo store(kDefaultCipherKey);
      const Result result = store.Open(folder);
      const Result changed = write ? store.WriteParameterValue("", "__NewParameter", "new value")
                                   : store.RemoveParameterValue("", "__NewParameter");
      if (Failed(result) || Failed(changed) || Failed(store.Close())) return Fail(state, "the parameter was not set");
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {1000, 10000}) {
    RegisterSide("compound_write_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { WriteMany(state, count); });
    RegisterSide("compound_open_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { OpenMany(state, count); });
  }
  for (const int count : {100, 1000}) {
    RegisterSide("parameters_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { SetNewParameter(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
