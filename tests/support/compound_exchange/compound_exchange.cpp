// Shows that the two systems read and change each other's compound files.
//
// `compound_exchange N` checks that "exchange.stg" in the current folder holds what rounds 0 to N - 1 wrote, and adds
// round N. `scripts/test windows` has Linux and Wine take turns.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/compound_file.h"
#include "platform/return_if.h"

namespace zrbond::platform {
namespace {

constexpr char kPath[] = "exchange.stg";

// Streams shorter than 4096 bytes are stored apart from the others, and the longest needs an extended sector table.
// The many names in mixed case are found only if both systems sort them alike.
std::vector<std::pair<std::string, size_t>> Streams() {
  std::vector<std::pair<std::string, size_t>> streams = {{"", 70},        {"empty", 0},   {"Größe Ж", 1},
                                                         {"short", 4095}, {"long", 4096}, {"huge", 7'500'000}};
  for (size_t i = 0; i < 40; ++i) streams.emplace_back("aB_"[i % 3] + std::to_string(i * 7), i);
  return streams;
}

std::string Content(int round, size_t size) {
  std::string content(size, '\0');
  for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i + size + round) % 251);
  return content;
}

// The latest round has a name of its own, so that every round also renames an element.
std::string StorageName(int round, bool is_latest) { return is_latest ? "Latest" : "Round " + std::to_string(round); }

[[nodiscard]] Result CheckRound(const Storage& root, int round, bool is_latest) {
  Storage storage;
  RETURN_IF_FAILED(root.OpenStorage(StorageName(round, is_latest), &storage));
  RETURN_IF_FAILED(storage.OpenStorage("INNER", &storage));
  for (const auto& [name, size] : Streams()) {
    Stream stream;
    std::string content;
    RETURN_IF_FAILED(storage.OpenStream(name, &stream));
    RETURN_IF_FAILED(stream.ReadAll(&content));
    if (content != Content(round, size)) return E_FAIL;
  }
  return storage.OpenStorage("hollow", &storage);
}

[[nodiscard]] Result WriteRound(const Storage& root, int round) {
  Storage storage;
  RETURN_IF_FAILED(root.CreateStorage(StorageName(round, true), &storage));
  RETURN_IF_FAILED(storage.CreateStorage("inner", &storage));
  RETURN_IF_FAILED(storage.WriteStream("dropped", "x", 1));
  for (const auto& [name, size] : Streams()) {
    RETURN_IF_FAILED(storage.WriteStream(name, Content(round, size).data(), size));
  }
  RETURN_IF_FAILED(storage.Destroy("dropped"));
  return storage.CreateStorage("hollow", &storage);
}

[[nodiscard]] Result PlayRound(int round) {
  CompoundFile file;
  RETURN_IF_FAILED(round == 0 ? file.Create(kPath) : file.Open(kPath, StorageAccess::kReadWrite));
  for (int earlier = 0; earlier < round; ++earlier) {
    RETURN_IF_FAILED(CheckRound(file.root(), earlier, earlier == round - 1));
  }
  if (round > 0) RETURN_IF_FAILED(file.root().Rename(StorageName(round - 1, true), StorageName(round - 1, false)));
  RETURN_IF_FAILED(WriteRound(file.root(), round));
  return file.Close();
}

}  // namespace
}  // namespace zrbond::platform

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: compound_exchange ROUND\n", stderr);
    return 2;
  }
  const zrbond::Result result = zrbond::platform::PlayRound(std::atoi(argv[1]));
  if (zrbond::Failed(result))
    std::fprintf(stderr, "Round %s failed with 0x%08X\n", argv[1], static_cast<unsigned>(result));
  return zrbond::Failed(result) ? 1 : 0;
}
