// Reading the records of a tables file, against reading the same bytes with one seek and one read each.
#include <vector>

#include "bench_support.h"
#include "platform/file.h"
#include "tables/record_file.h"

namespace zrbond::bench {
namespace {

constexpr int kRecords = 2000;
constexpr size_t kRecordSize = 1024;

// Writes the records file that both sides read. A constructor can't return an error here, so
// failure shows in `offsets`: it holds kRecords entries only when every step succeeded, and both
// readers check that first.
struct RecordFileFixture {
  RecordFileFixture() : path(SharedFolder().Path("records.ztb")) {
    if (RecordFileCreate(path, kRecords) != kTableOk) return;
    RecordFile file;
    if (RecordFileOpen(file, path, kRecordFileReadWrite) != kTableOk) return;
    TextMaker text(1);
    for (int key = 0; key < kRecords; ++key) {
      const std::string data = text.Text(kRecordSize);
      int32_t offset = 0;
      if (RecordFileAppend(file, TextBytes(data), &offset) != kTableOk ||
          RecordFileLinkKey(file, key, offset) != kTableOk) {
        return;
      }
      // Reached only once the record is both appended and linked to its key.
      offsets.push_back(offset);
    }
    // A failed close discards all offsets, so the file then counts as not made.
    if (RecordFileClose(file) != kTableOk) offsets.clear();
  }

  std::string path;
  std::vector<int32_t> offsets;  // of every record, in the order of keys
};

// Made at the first call and kept, so both sides read the same file, and a run that filters out
// both never writes it.
const RecordFileFixture& Fixture() {
  static const RecordFileFixture fixture;
  return fixture;
}

// The file is opened and the buffer allocated before the loop, so only the reads are timed.
void ReadThroughRecordFile(benchmark::State& state) {
  const RecordFileFixture& fixture = Fixture();
  RecordFile file;
  if (fixture.offsets.size() != kRecords || RecordFileOpen(file, fixture.path, kRecordFileRead) != kTableOk) {
    return Fail(state, "no records file");
  }
  Bytes buffer(kRecordSize);
  for (auto _ : state) {
    for (const int32_t offset : fixture.offsets) {
      if (RecordFileRead(file, offset, buffer) != kRecordSize) return Fail(state, "a record was not read");
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

void ReadBare(benchmark::State& state) {
  const RecordFileFixture& fixture = Fixture();
  platform::File file;
  if (fixture.offsets.size() != kRecords ||
      file.Open(fixture.path, platform::OpenMode::kRead) != platform::Error::kOk) {
    return Fail(state, "no records file");
  }
  Bytes buffer(kRecordSize);
  for (auto _ : state) {
    for (const int32_t offset : fixture.offsets) {
      size_t count = 0;
      // An offset points at the record's header, and the data follows it. Skipping the header gets
      // the same 1024 bytes that RecordFileRead delivers. The count is compared as well, since a
      // read that reports success may still be short.
      if (file.Seek(offset + sizeof(RecordHeader)) != platform::Error::kOk ||
          file.Read(buffer.data(), buffer.size(), &count) != platform::Error::kOk || count != kRecordSize) {
        return Fail(state, "a record was not read");
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterSide("record_read/RecordFileRead", ReadThroughRecordFile);
  RegisterSide("record_read/bare", ReadBare);
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
