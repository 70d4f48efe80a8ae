// Reading the records of history files: a data file's records on their own, against reading and expanding the same
// stored bytes; the record lists of a result, against the same; and the changed records of a larger run, also when
// their earlier values all come from the run's conflicts.
#include <zlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "history_writer/history_writer.h"
#include "platform/file.h"
#include "platform/text.h"
#include "results/outcome/sync_result.h"
#include "status_store/data_file.h"
#include "zrbond/owned.h"

namespace zrbond::bench {
namespace {

using standin::DataFileWriter;
using standin::HistoryField;
using standin::HistoryWriter;

constexpr int kDataRecords = 2000;
constexpr size_t kDataRecordSize = 2048;
constexpr int kListedRecords = 20000;
constexpr int kListedFields = 30;
constexpr int kChangedFields = 10;

// Where the stored bytes of a compressed record lie, as a bare reader would know them.
struct StoredRecord {
  int64_t offset = 0;
  uint32_t stored_size = 0;  // of the header and the compressed data
  uint32_t length = 0;       // once expanded
};

// Empty when the file cannot be read so.
std::vector<StoredRecord> StoredRecords(const std::string& path, int32_t first, int32_t count) {
  DataFile data;
  platform::File file;
  if (IsFailure(data.Open(path, DataFileMode::kReadOnly)) ||
      file.Open(path, platform::OpenMode::kRead) != platform::Error::kOk) {
    return {};
  }
  std::vector<StoredRecord> records;
  for (int32_t number = first; number < first + count; ++number) {
    const uint32_t location = data.index()[number];
    DataFileRecordHeader header{};
    if (SegmentOf(location) != 0 || file.ReadAt(OffsetOf(location), &header, sizeof(header)) != platform::Error::kOk ||
        !(header.length_and_flags & kRecordCompressed)) {
      return {};
    }
    records.push_back({OffsetOf(location), static_cast<uint32_t>(sizeof(header) + header.compressed_length),
                       header.length_and_flags & kDataOffsetMask});
  }
  return records;
}

// One seek and one read of each record's stored bytes, and zlib to expand them.
void ReadAndExpandBare(benchmark::State& state, const std::string& path, const std::vector<StoredRecord>& records) {
  platform::File file;
  if (records.empty() || file.Open(path, platform::OpenMode::kRead) != platform::Error::kOk) {
    return Fail(state, "no history file");
  }
  Bytes stored;
  Bytes expanded;
  for (auto _ : state) {
    for (const StoredRecord& record : records) {
      stored.resize(record.stored_size);
      expanded.resize(record.length);
      size_t count = 0;
      uLongf length = record.length;
      if (file.Seek(record.offset) != platform::Error::kOk ||
          file.Read(stored.data(), stored.size(), &count) != platform::Error::kOk || count != stored.size() ||
          uncompress(expanded.data(), &length, stored.data() + sizeof(DataFileRecordHeader),
                     record.stored_size - sizeof(DataFileRecordHeader)) != Z_OK ||
          length != record.length) {
        return Fail(state, "a record was not read");
      }
      benchmark::DoNotOptimize(expanded.data());
    }
  }
}

// ---- Records of a data file ----

struct DataFileFixture {
  DataFileFixture() : path(SharedFolder().Path("records.zhf")) {
    DataFileWriter writer;
    TextMaker text(4);
    for (int number = 0; number < kDataRecords; ++number) writer.Add(number, TextBytes(text.Text(kDataRecordSize)));
    if (writer.Write(path) == platform::Error::kOk) records = StoredRecords(path, 0, kDataRecords);
  }

  std::string path;
  std::vector<StoredRecord> records;
};

const DataFileFixture& DataFixture() {
  static const DataFileFixture fixture;
  return fixture;
}

void ReadThroughDataFile(benchmark::State& state) {
  DataFile file;
  if (DataFixture().records.empty() || IsFailure(file.Open(DataFixture().path, DataFileMode::kReadOnly))) {
    return Fail(state, "no data file");
  }
  Bytes buffer(kDataRecordSize);
  for (auto _ : state) {
    for (int32_t number = 0; number < kDataRecords; ++number) {
      uint32_t length = 0;
      if (IsFailure(file.ReadRecord(number, kDataRecordSize, nullptr, buffer.data(), &length)) ||
          length != kDataRecordSize) {
        return Fail(state, "a record was not read");
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

void ReadDataFileBare(benchmark::State& state) { ReadAndExpandBare(state, DataFixture().path, DataFixture().records); }

// ---- Records of a result ----

std::string FieldName(int field) { return "Field " + std::to_string(field + 1); }

std::vector<HistoryField> HistoryFields(int count) {
  std::vector<HistoryField> fields;
  for (int field = 0; field < count; ++field) fields.push_back({.name = FieldName(field)});
  return fields;
}

// Texts of the lengths that names, addresses, phone numbers and notes have.
std::vector<std::string> RecordValues(TextMaker& text, int count) {
  constexpr size_t kLengths[] = {12, 24, 40, 16, 80};
  std::vector<std::string> values;
  for (int field = 0; field < count; ++field) values.push_back(text.Text(kLengths[field % std::size(kLengths)]));
  return values;
}

// The definitions of a section whose fields are those of the history files, each mapped to its own.
class FieldsEngine final : public ResultsEngine {
 public:
  explicit FieldsEngine(int field_count) : field_count_(field_count) {}

  [[nodiscard]] Result GetSectionCount(int32_t* count) override {
    *count = 1;
    return kOk;
  }
  [[nodiscard]] Result GetSectionIds(int32_t, int32_t* section, int32_t* subsection) override {
    *section = 1;
    *subsection = 0;
    return kOk;
  }
  [[nodiscard]] Result BuildFieldDefinitions(const Guid&, const Guid&, int32_t, int32_t,
                                             std::vector<FieldDefinition>* definitions,
                                             uint16_t* layout_number) override {
    definitions->clear();
    for (int field = 0; field < field_count_; ++field) {
      FieldDefinition definition{.ItemNo = 1, .Type = 'A', .mapped_index = static_cast<int16_t>(field)};
      SetFixedText(definition.Label, FieldName(field));
      SetFixedText(definition.Name, FieldName(field));
      definitions->push_back(definition);
    }
    *layout_number = 1;
    return kOk;
  }
  std::string ProfileFolder() override { return {}; }

 private:
  int field_count_;
};

std::vector<uint32_t> HistoryNumbers(int count) {
  std::vector<uint32_t> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(static_cast<uint32_t>(kFirstHistoryRecord + i));
  return numbers;
}

// The other side of a run whose history file has that side's layout, so that every value is read.
RefPtr<CSyncResultImpl> MakeResult(const std::string& path, const OutcomeRecordLists& lists, int field_count,
                                   std::shared_ptr<const ConflictList> conflicts = nullptr) {
  SideOutcome side;
  side.records = lists;
  auto result = MakeRef<CSyncResultImpl>(side, path, false, 0);
  FieldsEngine engine(field_count);
  if (Failed(result->Setup(engine, SystemsInfoRecord{}, std::move(conflicts), 0))) return nullptr;
  return result;
}

struct AddedFixture {
  AddedFixture() : path(SharedFolder().Path("added.zhf")) {
    HistoryWriter writer(HistoryFields(kListedFields));
    TextMaker text(5);
    for (const uint32_t number : HistoryNumbers(kListedRecords)) {
      writer.Add(static_cast<int32_t>(number), RecordValues(text, kListedFields));
    }
    if (writer.Write(path) == platform::Error::kOk) records = StoredRecords(path, kFirstHistoryRecord, kListedRecords);
  }

  std::string path;
  std::vector<StoredRecord> records;
};

const AddedFixture& Added() {
  static const AddedFixture fixture;
  return fixture;
}

int32_t CountOf(IRecordList& list) {
  int32_t count = -1;
  return Succeeded(list.GetCount(&count)) ? count : -1;
}

// Checks that the lists hold that many records, and frees them outside the time measured: a host keeps them a while.
template <typename... Lists>
void CheckAndRelease(benchmark::State& state, int32_t count, Lists... lists) {
  state.PauseTiming();
  if (((!lists || CountOf(*lists) != count) || ...)) Fail(state, "records are missing");
  (lists.reset(), ...);
  state.ResumeTiming();
}

void ListAdded(benchmark::State& state) {
  const RefPtr<CSyncResultImpl> result =
      Added().records.empty() ? nullptr
                              : MakeResult(Added().path, {.added = HistoryNumbers(kListedRecords)}, kListedFields);
  if (!result) return Fail(state, "no result");
  for (auto _ : state) {
    Owned<IRecordList> list;
    if (Failed(result->GetRecordList(kSyncRecordsAdded, Out(list), nullptr))) return Fail(state, "no list");
    CheckAndRelease(state, kListedRecords, std::move(list));
  }
}

void ListAddedBare(benchmark::State& state) { ReadAndExpandBare(state, Added().path, Added().records); }

// The current and the earlier history file of a run that changed that many records, each in two of its fields.
std::string ChangedHistory(int count) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(count); found != made.end()) return found->second;
  const std::string path = SharedFolder().Path("changed" + std::to_string(count) + ".zhf");
  HistoryWriter current(HistoryFields(kChangedFields));
  HistoryWriter earlier(HistoryFields(kChangedFields));
  TextMaker text(6);
  for (const uint32_t number : HistoryNumbers(count)) {
    std::vector<std::string> values = RecordValues(text, kChangedFields);
    earlier.Add(static_cast<int32_t>(number), values);
    values[1] = text.Text(values[1].size());
    values[4] = text.Text(values[4].size());
    current.Add(static_cast<int32_t>(number), values);
  }
  const bool ok =
      current.Write(path) == platform::Error::kOk &&
      earlier.Write(SharedFolder().Path("changed" + std::to_string(count) + ".bk0")) == platform::Error::kOk;
  return made[count] = ok ? path : std::string();
}

// Some changed records, one in `one_in_conflict`, have no earlier version in the earlier file: the run kept their
// earlier values among its conflicts.
struct ChangedRun {
  OutcomeRecordLists lists;
  std::shared_ptr<ConflictList> conflicts = std::make_shared<ConflictList>();
};

ChangedRun MakeChangedRun(int count, uint32_t one_in_conflict) {
  ChangedRun run;
  run.lists.changed = HistoryNumbers(count);
  for (const uint32_t number : run.lists.changed) {
    const bool in_conflict = number % one_in_conflict == 0;
    run.lists.changed_from.push_back(in_conflict ? 0 : static_cast<int32_t>(number));
    if (!in_conflict) continue;
    ConflictFieldRecord field;
    SetFixedText(field.first_name, platform::Utf8ToUtf16(FieldName(1)));
    SetFixedText(field.second_name, platform::Utf8ToUtf16(FieldName(1)));
    SetFixedText(field.first_value, u"before");
    SetFixedText(field.second_value, u"after");
    field.side = kConflictSideOther;  // the side that the result shows
    run.conflicts->push_back({.first_code = 1, .second_code = 2, .record_id = number, .fields = {field}});
  }
  return run;
}

void ListChanged(benchmark::State& state, int count, uint32_t one_in_conflict) {
  const std::string path = ChangedHistory(count);
  const ChangedRun run = MakeChangedRun(count, one_in_conflict);
  const RefPtr<CSyncResultImpl> result =
      path.empty() ? nullptr : MakeResult(path, run.lists, kChangedFields, run.conflicts);
  if (!result) return Fail(state, "no result");
  for (auto _ : state) {
    Owned<IRecordList> list;
    Owned<IRecordList> earlier;
    if (Failed(result->GetRecordList(kSyncRecordsChanged, Out(list), Out(earlier)))) return Fail(state, "no list");
    CheckAndRelease(state, count, std::move(list), std::move(earlier));
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterSide("history_read/DataFile::ReadRecord", ReadThroughDataFile);
  RegisterSide("history_read/bare", ReadDataFileBare);
  RegisterSide("results_list/GetRecordList", ListAdded);
  RegisterSide("results_list/bare", ListAddedBare);
  for (const int count : {5000, 50000}) {
    RegisterSide("results_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { ListChanged(state, count, 50); });
  }
  // Every changed record took its earlier values from the conflicts.
  for (const int count : {2000, 20000}) {
    RegisterSide("conflicts_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { ListChanged(state, count, 1); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
