#include "status_store/status_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/text/format.h"
#include "status_store/history_names.h"
#include "status_store/run_storage.h"

namespace zrbond {
namespace {

using platform::kStorageNotFound;
using platform::Storage;

constexpr uint32_t kFormatVersion = 1;
constexpr char kOlderRunMark[] = "_bk";

// The file for the length of one operation: its shared root when it has one, else an opening of its own.
class StatusFile {
 public:
  explicit StatusFile(const std::string& path) : path_(path), shared_(SharedRoot::Find(path)) {}

  bool Exists() const { return shared_ || platform::PathExists(path_); }
  bool OpenToRead() { return shared_ || Succeeded(own_.Open(path_, platform::StorageAccess::kRead)); }
  bool OpenToWrite() { return shared_ || Succeeded(own_.OpenOrCreate(path_)); }

  const Storage& root() const { return shared_ ? shared_->root() : own_.root(); }

  // Closed when the file has no contents.
  Storage Contents() const {
    if (shared_) return shared_->contents();
    Storage contents;
    IgnoreFailure(root().OpenStorage(kContentStorageName, &contents), "no contents leave the storage closed");
    return contents;
  }

  StatusError Commit() {
    return Failed(shared_ ? shared_->Commit() : own_.Close()) ? kStatusReadWriteFailed : kStatusOk;
  }

 private:
  std::string path_;
  std::shared_ptr<SharedRoot> shared_;
  platform::CompoundFile own_;
};

// ---- The names of runs ----

std::string PairName(int32_t section, int32_t subsection) {
  return StringPrintf("Section %d, SubSection %d", section, subsection);
}

// Hexadecimal, unlike the numbers of the history files.
std::string RunSuffix(int32_t run_index) {
  return run_index == kCurrentRun ? "" : StringPrintf("%s%x", kOlderRunMark, static_cast<uint32_t>(run_index));
}

struct RunName {
  std::string pair;
  std::string suffix;
};

RunName SplitRunName(const std::string& name) {
  const size_t mark = std::min(name.find(kOlderRunMark), name.size());
  return {name.substr(0, mark), name.substr(mark)};
}

// ---- Loading ----

uint32_t ReadVersion(const Storage& root) {
  platform::Stream stream;
  uint32_t version = 0;
  const bool is_readable = Succeeded(root.OpenStream(kRecordStreamName, &stream)) &&
                           Succeeded(stream.ReadExactly(&version, sizeof(version)));
  return is_readable ? version : kFormatVersion;
}

// Each later run that wrote the same history file has moved this run's file back by one. -1 when there was none.
int32_t FindBackupIndex(const Storage& root, const std::string& pair, const std::string& history_name,
                        int32_t run_index) {
  int32_t backup_index = -1;
  for (int32_t later = kCurrentRun; later < run_index; ++later) {
    Storage run;
    std::string name;
    if (Failed(root.OpenStorage(pair + RunSuffix(later), &run)) || IsFailure(ReadHistoryName(run, &name))) continue;
    if (name == history_name) ++backup_index;
  }
  return backup_index;
}

bool IsWanted(const SystemsInfoRecord& systems, int32_t section, int32_t subsection) {
  return (section == kAnyPairId || systems.section == section) &&
         (subsection == kAnyPairId || systems.subsection == subsection);
}

// Only the systems information is read of a run of another pair. A run whose storage is not named for the pair of its
// own systems record is damaged (its name, or the record), and is no run of any pair: a saving of that pair would
// write beside it rather than over it.
std::optional<StoredRun> LoadRun(const Storage& root, const RunName& name, int32_t run_index, int32_t section,
                                 int32_t subsection) {
  Storage run;
  StoredRun stored;
  if (Failed(root.OpenStorage(name.pair + name.suffix, &run)) || IsFailure(ReadSystemsInfo(run, &stored.systems)) ||
      name.pair != PairName(stored.systems.section, stored.systems.subsection) ||
      !IsWanted(stored.systems, section, subsection) || IsFailure(ReadRun(run, &stored))) {
    return std::nullopt;
  }

  std::string& history_name = stored.outcome.history_name;
  history_name += HistoryExtension(FindBackupIndex(root, name.pair, history_name, run_index));
  const bool fits = platform::CodePage::Ansi().FromUtf8(history_name).size() < kHistoryNameSize;
  if (!fits || !StaysInFolder(history_name)) return std::nullopt;
  return stored;
}

// ---- Saving ----

// A content that is missing or cannot be counted must not keep a run from being stored.
void AdjustContentReferences(const StatusFile& file, const AttachmentRefList& references, int32_t delta) {
  if (references.empty()) return;
  const Storage contents = file.Contents();
  for (const AttachmentRefEntry& reference : references) {
    IgnoreFailure(AdjustContentReference(contents, platform::Utf16ToUtf8(FixedText(reference.content_name)), delta),
                  "a content count is no reason to lose the run");
  }
}

StatusError DoneOrNotFound(Result result) {
  return Succeeded(result) || result == kStorageNotFound ? kStatusOk : kStatusReadWriteFailed;
}

// None when the run is missing or names no contents.
AttachmentRefList ReadRunReferences(const StatusFile& file, const std::string& name) {
  AttachmentRefList references;
  if (Storage run; Succeeded(file.root().OpenStorage(name, &run))) {
    IgnoreFailure(ReadAttachmentsInfo(run, &references), "a list that cannot be read is empty, and keeps its contents");
  }
  return references;
}

// The contents are given up only once the run that names them is gone.
StatusError DropRun(const StatusFile& file, const std::string& name) {
  const AttachmentRefList references = ReadRunReferences(file, name);
  RETURN_IF_ERROR(DoneOrNotFound(file.root().Destroy(name)));
  AdjustContentReferences(file, references, -1);
  return kStatusOk;
}

StatusError RotateBackups(const StatusFile& file, const std::string& pair, int32_t keep_count) {
  if (keep_count <= 0) return kStatusOk;
  const int32_t oldest = std::min(keep_count, kMaxOlderRuns) - 1;
  RETURN_IF_ERROR(DropRun(file, pair + RunSuffix(oldest)));
  for (int32_t target = oldest; target > kCurrentRun; --target) {
    RETURN_IF_ERROR(DoneOrNotFound(file.root().Rename(pair + RunSuffix(target - 1), pair + RunSuffix(target))));
  }
  return kStatusOk;
}

StatusError WriteCurrentRun(const StatusFile& file, const std::string& pair, const SystemsInfoRecord& systems,
                            const SectionOutcomeRecord& outcome, const AttachmentRefList* references) {
  Storage run;
  if (Failed(file.root().CreateStorage(pair, &run))) return kStatusCreateFailed;
  RETURN_IF_ERROR(WriteRun(run, systems, outcome));
  if (!references) return kStatusOk;
  RETURN_IF_ERROR(WriteAttachmentsInfo(run, *references));
  AdjustContentReferences(file, *references, +1);
  return kStatusOk;
}

}  // namespace

CSyncAttributesStorage::CSyncAttributesStorage(std::string_view folder)
    : path_(platform::JoinPath(folder, kStatusFileName)) {}

StatusError CSyncAttributesStorage::Load(std::vector<StoredRun>* runs, int32_t run_index, int32_t section,
                                         int32_t subsection) const {
  StatusFile file(path_);
  if (!file.Exists()) return kStatusFileMissing;
  if (!file.OpenToRead()) return kStatusReadWriteFailed;
  if (ReadVersion(file.root()) != kFormatVersion) return kStatusBadVersion;

  // The run of one pair is found by its name, without listing the runs of all the others.
  if (section != kAnyPairId && subsection != kAnyPairId) {
    if (auto run = LoadRun(file.root(), {PairName(section, subsection), RunSuffix(run_index)}, run_index, section,
                           subsection)) {
      runs->push_back(std::move(*run));
    }
    return kStatusOk;
  }
  std::vector<platform::StorageElement> elements;
  if (Failed(file.root().List(&elements))) return kStatusReadWriteFailed;
  const std::string suffix = RunSuffix(run_index);
  for (const platform::StorageElement& element : elements) {
    const RunName name = SplitRunName(element.name);
    if (!element.is_storage || name.suffix != suffix) continue;
    if (auto run = LoadRun(file.root(), name, run_index, section, subsection)) runs->push_back(std::move(*run));
  }
  return kStatusOk;
}

StatusError CSyncAttributesStorage::Save(const SystemsInfoRecord* systems, const SectionOutcomeRecord* outcome,
                                         bool remove, const AttachmentRefList* references) const {
  if (!systems || !outcome) return kStatusNullPointer;
  StatusFile file(path_);
  if (remove && !file.Exists()) return kStatusOk;
  if (!file.OpenToWrite()) return kStatusOpenFailed;
  if (Failed(file.root().WriteStream(kRecordStreamName, &kFormatVersion, sizeof(kFormatVersion)))) {
    return kStatusBadVersion;
  }

  const std::string pair = PairName(systems->section, systems->subsection);
  if (remove) {
    const Result destroyed = file.root().Destroy(pair);
    if (Failed(destroyed) && destroyed != platform::kStorageNotFound) return kStatusReadWriteFailed;
    return file.Commit();
  }
  // Without older runs the current one is replaced, and nothing else counts its contents. They are given up only
  // after the new run has counted those it keeps, so that a reused content never reaches 0 in between.
  const AttachmentRefList replaced = keep_count_ <= 0 ? ReadRunReferences(file, pair) : AttachmentRefList{};
  RETURN_IF_ERROR(RotateBackups(file, pair, keep_count_));
  RETURN_IF_ERROR(WriteCurrentRun(file, pair, *systems, *outcome, references));
  AdjustContentReferences(file, replaced, -1);
  return file.Commit();
}

StatusError CSyncAttributesStorage::CountStoredRuns(int32_t section, int32_t subsection, int32_t* count) const {
  *count = 0;
  StatusFile file(path_);
  if (!file.Exists()) return kStatusFileMissing;
  if (!file.OpenToRead()) return kStatusReadWriteFailed;
  const std::string pair = PairName(section, subsection);
  Storage run;
  while (Succeeded(file.root().OpenStorage(pair + RunSuffix(kCurrentRun + *count), &run))) ++*count;
  return kStatusOk;
}

Result CSyncAttributesStorage::LoadAttachmentsInfo(AttachmentRefList* references, int32_t section, int32_t subsection,
                                                   int32_t run_index) const {
  references->clear();
  StatusFile file(path_);
  if (!file.OpenToRead()) return ResultFromStatusError(kStatusOpenFailed);
  Storage run;
  const Result opened = file.root().OpenStorage(PairName(section, subsection) + RunSuffix(run_index), &run);
  if (opened == kStorageNotFound) return kOk;
  RETURN_IF_FAILED(opened);
  return ResultFromStatusError(ReadAttachmentsInfo(run, references));
}

Result CSyncAttributesStorage::OpenAttachmentsContent(std::shared_ptr<SharedRoot>* root) const {
  return SharedRoot::AcquireContentStorage(path_, root);
}

}  // namespace zrbond
