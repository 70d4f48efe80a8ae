/*
 * Stores attachments through the manager, saves runs to a status file in a temporary folder and
 * checks what the file then holds. Content flows from a fake connector, which serves strings by
 * Content-ID, through StoreFieldAttachments into the store, and back out through a transfer
 * object. The manager collects a list of references as it stores. That list has to be saved with
 * the run, because the count kept with each content follows the runs that name it. A later manager
 * on the same folder finds the saved references again, reuses unchanged content and carries over
 * records it was not asked about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peers/attachment_transfer.h"
#include "platform/bytes.h"
#include "platform/compound_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "results/attachments/crc32_hasher.h"
#include "results/attachments/summary_attach_xfer.h"
#include "results/attachments/summary_attachments_manager.h"
#include "status_store/status_store.h"
#include "support/record_helpers.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

constexpr int32_t kAttachmentsMapCode = 29180;

std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Hashes the text as UTF-16 with the low byte of each unit first, so "a" is hashed as the two
// bytes 61 00. The reference list keeps checksums of IDs and descriptions in this form.
uint32_t ChecksumOf(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return CRC32Hasher().Compute(BytesOf(bytes));
}

TEST(CRC32Hasher, GivesZlibsChecksumWholeOrInSteps) {
  const CRC32Hasher hasher;
  EXPECT_EQ(hasher.Compute(BytesOf("abc")), 0x352441C2U);
  EXPECT_EQ(hasher.Compute({}), 0U);
  // The odd start value shows that the first step ignores what was in crc before.
  uint32_t crc = 12345;
  hasher.Update(BytesOf("a"), &crc, Crc32Step::kFirst);
  hasher.Update(BytesOf("b"), &crc, Crc32Step::kMore);
  hasher.Update(BytesOf("c"), &crc, Crc32Step::kLast);
  EXPECT_EQ(crc, 0x352441C2U);
}

// A connector's transfer object over contents by Content-ID.
class ConnectorContents final : public IVqAttachXfer {
 public:
  [[nodiscard]] Result ZRBOND_STDCALL QueryInterface(const Guid&, void**) override { return E_NOINTERFACE; }
  // The counts are fixed because the object is a member of the fixture. Release must not delete
  // it, however often the manager calls it.
  uint32_t ZRBOND_STDCALL AddRef() override { return 2; }
  uint32_t ZRBOND_STDCALL Release() override { return 1; }
  [[nodiscard]] Result ZRBOND_STDCALL Open(const char*, const char* id) override {
    const auto found = contents.find(id);
    if (found == contents.end()) return E_FAIL;
    // This points into the contents map, so an entry must not be erased while it is open.
    open_ = &found->second;
    position_ = 0;
    return kOk;
  }
  [[nodiscard]] Result ZRBOND_STDCALL Rewind() override {
    position_ = 0;
    return open_ ? kOk : E_FAIL;
  }
  [[nodiscard]] Result ZRBOND_STDCALL Read(uint32_t* size, void* buffer) override {
    if (!open_) return E_FAIL;
    // Successful reads count down to 0. From then on each failing read steps the count to -1 and
    // back to 0, so the next read fails too until failing_reads is used up. With 6 and 1, six
    // reads succeed, the seventh fails and the eighth succeeds.
    if (failing_reads > 0 && reads_until_failure-- == 0) {
      --failing_reads;
      ++reads_until_failure;
      return E_ACCESSDENIED;
    }
    const size_t part = std::min<size_t>(*size, open_->size() - position_);
    std::memcpy(buffer, open_->data() + position_, part);
    position_ += part;
    // More is announced only if this part filled the buffer and bytes are left. Content that ends
    // exactly at the end of the buffer gives kOk at once.
    const bool filled = part == *size && position_ < open_->size();
    *size = static_cast<uint32_t>(part);
    return filled ? kMoreContentFollows : kOk;
  }
  [[nodiscard]] Result ZRBOND_STDCALL CheckReady(void*) override { return kOk; }
  [[nodiscard]] Result ZRBOND_STDCALL Close() override {
    open_ = nullptr;
    return kOk;
  }

  std::map<std::string, std::string> contents;
  int reads_until_failure = 0;
  int failing_reads = 0;  // how many reads fail once the count above has run out

 private:
  const std::string* open_ = nullptr;
  size_t position_ = 0;
};

// Writes the attachment field's text as a connector would: one block for each ID, opened by a line
// of dashes. For "a" the description is "about a", which the checksum test relies on.
std::string Text(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += "--\nContent-ID: " + id + "\nContent-Description: about " + id + "\n";
  return text;
}

// The term i * 7 repeats after 256 bytes, and i / 251 shifts it so that neighbouring blocks
// differ. With seed 0, byte 0 is 0 and byte 256 is 1. A part stored twice or in the wrong place
// therefore changes the result.
std::string Pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
  return bytes;
}

class SummaryAttachmentsTest : public ::testing::Test {
 protected:
  const LegacyFieldDefinition definition_ =
      DefinitionsOf<LegacyFieldDefinition>({{"Att", "Attachments", 1, 'A', kAttachmentsMapCode}}).front();

  std::u16string folder() const { return platform::Utf8ToUtf16(folder_.path()); }

  // The manager is held by a shared pointer because transfer objects take a share in it. The
  // maximum size of 0 used by default does not stop the 70,000-byte content below from being
  // stored.
  std::shared_ptr<SyncSummaryAttachmentsManagerImpl> OpenManager(int32_t run = kCurrentRun, uint32_t max_size = 0) {
    auto manager = std::make_shared<SyncSummaryAttachmentsManagerImpl>();
    EXPECT_EQ(manager->Open(max_size, 3, 0, folder().c_str(), 1, run), kOk);
    return manager;
  }

  [[nodiscard]] Result Store(SyncSummaryAttachmentsManagerImpl& manager, int32_t record,
                             const std::vector<std::string>& ids) {
    return manager.StoreFieldAttachments(record, &definition_, kReuseStoredAttachments, 0, 0, &connector_,
                                         Text(ids).c_str());
  }

  // Closes the manager and saves a run with its references, as the translator does.
  AttachmentRefList SaveRun(SyncSummaryAttachmentsManagerImpl& manager) {
    // Closing comes first, so that the list read next also has the references carried over from
    // the last run. It is copied because tests go on using it after they have replaced the
    // manager.
    EXPECT_EQ(manager.Close(1), kOk);
    const AttachmentRefList references = *manager.GetReferenceList(nullptr);
    SaveRunWith(&references);
    return references;
  }

  void SaveRunWith(const AttachmentRefList* references) {
    CSyncAttributesStorage store(folder_.path());
    // One earlier run is kept beside the newest. The third save therefore drops the first run, and
    // the fourth drops the second.
    store.SetKeepCount(1);
    SystemsInfoRecord systems;
    // The same section number that OpenManager passes, so that a later manager finds this run.
    systems.section = 3;
    SectionOutcomeRecord outcome;
    outcome.history_name = "History";
    ASSERT_EQ(store.Save(&systems, &outcome, false, references), kStatusOk);
  }

  // Each stored content with its reference count.
  std::map<std::string, uint32_t> StoredContents() const {
    std::map<std::string, uint32_t> counts;
    platform::CompoundFile file;
    EXPECT_EQ(file.Open(platform::JoinPath(folder_.path(), kStatusFileName), platform::StorageAccess::kRead), kOk);
    platform::Storage contents;
    EXPECT_EQ(file.root().OpenStorage(kContentStorageName, &contents), kOk);
    std::vector<platform::StorageElement> elements;
    EXPECT_EQ(contents.List(&elements), kOk);
    for (const platform::StorageElement& element : elements) {
      platform::Stream stream;
      EXPECT_EQ(contents.OpenStream(element.name, &stream), kOk);
      uint32_t count = 0;
      EXPECT_EQ(stream.ReadExactly(&count, sizeof count), kOk);
      counts[element.name] = count;
    }
    return counts;
  }

  // Reads in parts until the result is something other than SE_E_NO_ATTACHMENT_CONTENT, which here
  // means that bytes were delivered and more follow. The bytes of a part must be appended before
  // the result is looked at, or the last part would be lost.
  std::string ReadBack(const std::shared_ptr<SyncSummaryAttachmentsManagerImpl>& manager, int32_t record,
                       const std::string& id, uint32_t part = 4096) {
    const auto transfer = MakeRef<CSyncSummaryAttachXfer>(manager, record);
    EXPECT_EQ(transfer->Open(nullptr, id.c_str()), kOk);
    std::string all;
    for (;;) {
      std::string buffer(part, '\0');
      uint32_t size = part;
      const Result result = transfer->Read(&size, buffer.data());
      all.append(buffer, 0, size);
      if (result != SE_E_NO_ATTACHMENT_CONTENT) {
        EXPECT_EQ(result, kOk);
        return all;
      }
    }
  }

  static std::string NameOf(const AttachmentRefEntry& entry) {
    return platform::Utf16ToUtf8(FixedText(entry.content_name));
  }

  TempFolder folder_;
  ConnectorContents connector_;
};

TEST_F(SummaryAttachmentsTest, StoresUnchangedContentOnceAndDropsItWithTheLastRunThatNamesIt) {
  connector_.contents = {{"a", "hello"}, {"b", Pattern(70'000, 'b')}};
  auto manager = OpenManager();
  ASSERT_EQ(Store(*manager, 1, {"a", "b"}), kOk);
  const AttachmentRefList first = SaveRun(*manager);
  ASSERT_EQ(first.size(), 2U);
  EXPECT_EQ(first[0].record_id, 1U);
  EXPECT_EQ(first[0].id_checksum, ChecksumOf(u"a"));
  EXPECT_EQ(first[0].description_checksum, ChecksumOf(u"about a"));
  EXPECT_EQ(NameOf(first[0]).size(), 30U);
  EXPECT_EQ(StoredContents(), (std::map<std::string, uint32_t>{{NameOf(first[0]), 1}, {NameOf(first[1]), 1}}));

  // The new content has the same ID, description and length as the old one and differs only in its
  // bytes, so the change can be noticed by the content checksum alone.
  connector_.contents["b"] = Pattern(70'000, 'B');
  manager = OpenManager();
  ASSERT_EQ(Store(*manager, 1, {"a", "b"}), kOk);
  const AttachmentRefList second = SaveRun(*manager);
  ASSERT_EQ(second.size(), 2U);
  EXPECT_EQ(NameOf(second[0]), NameOf(first[0]));
  EXPECT_NE(NameOf(second[1]), NameOf(first[1]));
  // Both runs name "a", so its count is 2. The old and the new "b" are named by one run each and
  // lie side by side.
  EXPECT_EQ(StoredContents(),
            (std::map<std::string, uint32_t>{{NameOf(first[0]), 2}, {NameOf(first[1]), 1}, {NameOf(second[1]), 1}}));

  manager = OpenManager();
  EXPECT_EQ(ReadBack(manager, 1, "a"), "hello");
  EXPECT_EQ(ReadBack(manager, 1, "b", 1000), Pattern(70'000, 'B'));
  // The manager is let go before the file is written again.
  manager.reset();

  const AttachmentRefList none;
  SaveRunWith(&none);  // the first run goes
  EXPECT_EQ(StoredContents(), (std::map<std::string, uint32_t>{{NameOf(first[0]), 1}, {NameOf(second[1]), 1}}));
  // Both runs now kept are empty, so the last counts fall to 0 and the contents go with them.
  SaveRunWith(&none);
  EXPECT_TRUE(StoredContents().empty());
}

TEST_F(SummaryAttachmentsTest, ChecksumsTheContentAsTheStoreAlwaysHas) {
  connector_.contents = {{"small", "abc"}, {"empty", ""}};
  auto manager = OpenManager();
  ASSERT_EQ(Store(*manager, 1, {"small", "empty"}), kOk);
  // A reference into the manager is enough here, because the manager stays alive to the end of the
  // test and is not closed.
  const AttachmentRefList& references = *manager->GetReferenceList(nullptr);
  ASSERT_EQ(references.size(), 2U);
  // The empty read that ends the content undoes the final complement.
  EXPECT_EQ(references[0].content_checksum, ~0x352441C2U);
  // Content without bytes gives 0, as hashing nothing does, and not the complement of that.
  EXPECT_EQ(references[1].content_checksum, 0U);
}

TEST_F(SummaryAttachmentsTest, SkipsContentAboveTheMaximumSize) {
  // The limit itself still fits: with a maximum of 100, the 100 bytes are stored and the 101 are
  // left out. Leaving one out is no error, so the call returns kOk.
  connector_.contents = {{"big", std::string(101, 'x')}, {"fits", std::string(100, 'y')}};
  auto manager = OpenManager(kCurrentRun, 100);
  ASSERT_EQ(Store(*manager, 1, {"big", "fits"}), kOk);
  const AttachmentRefList references = SaveRun(*manager);
  ASSERT_EQ(references.size(), 1U);
  EXPECT_EQ(StoredContents().size(), 1U);
}

TEST_F(SummaryAttachmentsTest, AFailedReadLeavesNothingOfThatAttachmentAndIsTheResult) {
  connector_.contents = {{"a", Pattern(100'000, 'a')}, {"b", "fine"}, {"c", "also fine"}};
  auto manager = OpenManager();
  // The checksum reads "a" whole in five reads; writing it fails at its second part.
  connector_.reads_until_failure = 6;
  // One failure is enough to lose "a". The reads after it succeed, so "b" is stored although the
  // call as a whole returns the error of "a".
  connector_.failing_reads = 1;
  EXPECT_EQ(Store(*manager, 1, {"a", "b"}), E_ACCESSDENIED);
  // A reader that keeps failing ends the reading too.
  connector_.reads_until_failure = 0;
  connector_.failing_reads = 1'000'000;
  EXPECT_EQ(Store(*manager, 2, {"c"}), E_ACCESSDENIED);
  connector_.failing_reads = 0;
  // Text that names an attachment needs a transfer object to read from. Empty text names none, so
  // the next call succeeds with the same null pointer.
  EXPECT_EQ(
      manager->StoreFieldAttachments(3, &definition_, kReuseStoredAttachments, 0, 0, nullptr, Text({"c"}).c_str()),
      SE_E_CODE_15395);
  EXPECT_EQ(manager->StoreFieldAttachments(3, &definition_, kReuseStoredAttachments, 0, 0, nullptr, ""), kOk);

  const AttachmentRefList references = SaveRun(*manager);
  // "b" is the only survivor of the three calls that failed: the half-written "a" has neither a
  // reference nor a stored content.
  ASSERT_EQ(references.size(), 1U);
  EXPECT_EQ(StoredContents(), (std::map<std::string, uint32_t>{{NameOf(references[0]), 1}}));
  EXPECT_EQ(ReadBack(OpenManager(), 1, "b"), "fine");
}

TEST_F(SummaryAttachmentsTest, CarriesTheReferencesOfRecordsThatTheRunLeftAlone) {
  connector_.contents = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
  auto manager = OpenManager();
  ASSERT_EQ(Store(*manager, 1, {"a"}), kOk);
  ASSERT_EQ(Store(*manager, 2, {"b", "c"}), kOk);
  ASSERT_EQ(Store(*manager, 5, {"d"}), kOk);
  SaveRun(*manager);

  manager = OpenManager();
  ASSERT_EQ(Store(*manager, 2, {"c"}), kOk);  // "b" is gone from record 2
  // Record 5 was stored by the saved run and not by this one, so the rename has to find its
  // reference among the stored ones and bring it over as record 9.
  ASSERT_EQ(manager->RenameReference(5, 9), kOk);
  ASSERT_EQ(manager->Close(1), kOk);
  std::vector<std::pair<uint32_t, uint32_t>> kept;
  for (const AttachmentRefEntry& entry : *manager->GetReferenceList(nullptr)) {
    kept.emplace_back(entry.record_id, entry.id_checksum);
  }
  // Reused, renamed, carried; record 2 lost "b".
  EXPECT_EQ(kept, (std::vector<std::pair<uint32_t, uint32_t>>{
                      {2, ChecksumOf(u"c")}, {9, ChecksumOf(u"d")}, {1, ChecksumOf(u"a")}}));
}

// Record 4 is stored and renamed within one run, before anything was saved. The rename must then
// reach the entries of the current list, and all of them, not just the first match.
TEST_F(SummaryAttachmentsTest, RenamesCurrentReferencesWhenTheRecordHasNoStoredOnes) {
  connector_.contents = {{"a", "1"}, {"b", "2"}};
  auto manager = OpenManager();
  ASSERT_EQ(Store(*manager, 4, {"a", "b"}), kOk);
  ASSERT_EQ(manager->RenameReference(4, 7), kOk);
  const AttachmentRefList& references = *manager->GetReferenceList(nullptr);
  ASSERT_EQ(references.size(), 2U);
  EXPECT_EQ(references[0].record_id, 7U);
  EXPECT_EQ(references[1].record_id, 7U);
}

TEST_F(SummaryAttachmentsTest, ATransferReadsInPartsAndKeepsItsManagerOpen) {
  connector_.contents = {{"a", "twenty-five bytes of text"}};
  auto manager = OpenManager();
  ASSERT_EQ(Store(*manager, 1, {"a"}), kOk);
  SaveRun(*manager);

  manager = OpenManager();
  const auto transfer = MakeRef<CSyncSummaryAttachXfer>(manager, 1);
  // From here on the transfer holds the last share in the manager. If it kept a plain pointer, the
  // calls below would use a destroyed object.
  manager.reset();
  char buffer[10];
  uint32_t size = sizeof buffer;
  EXPECT_EQ(transfer->Read(&size, buffer), SE_E_ATTACHMENT_XFER_NOT_READY);
  EXPECT_EQ(transfer->Open(nullptr, "missing"), SE_E_CODE_15395);
  ASSERT_EQ(transfer->Open(nullptr, "a"), kOk);
  // The 25 bytes arrive as 10, 10 and 5. The first two results look like errors but come with
  // valid bytes; kOk marks the last part.
  const Result expected[] = {SE_E_NO_ATTACHMENT_CONTENT, SE_E_NO_ATTACHMENT_CONTENT, kOk};
  const uint32_t sizes[] = {10, 10, 5};
  for (int i = 0; i < 3; ++i) {
    size = sizeof buffer;
    EXPECT_EQ(transfer->Read(&size, buffer), expected[i]);
    EXPECT_EQ(size, sizes[i]);
  }
  // Rewinding works after the end was reached and needs no new Open, so the next read gives the
  // first ten bytes again.
  EXPECT_EQ(transfer->Rewind(), kOk);
  size = sizeof buffer;
  EXPECT_EQ(transfer->Read(&size, buffer), SE_E_NO_ATTACHMENT_CONTENT);
  EXPECT_EQ(std::string(buffer, 10), "twenty-fiv");
  EXPECT_EQ(transfer->Read(nullptr, buffer), SE_E_NULL_POINTER);
  EXPECT_EQ(transfer->Close(), kOk);
  // Closing ends the use of the transfer until it is opened again, so a second Close is refused
  // just like a Read before Open.
  EXPECT_EQ(transfer->Close(), SE_E_ATTACHMENT_XFER_NOT_READY);
}

// A manager that failed to open stays usable to the extent that its calls return errors. Storing
// reports that it is not open, while a lookup gives the same result as for an unknown ID.
TEST_F(SummaryAttachmentsTest, RefusesToOpenWithoutAFolder) {
  SyncSummaryAttachmentsManagerImpl manager;
  EXPECT_EQ(manager.Open(0, 3, 0, nullptr, 1, kCurrentRun), SE_E_NULL_POINTER);
  EXPECT_EQ(manager.Initialize(0, 3, 0, 0, nullptr, 1), SE_E_NULL_POINTER);
  EXPECT_EQ(Store(manager, 1, {"a"}), SE_E_ATTACHMENT_NOT_OPEN);
  platform::Stream stream;
  EXPECT_EQ(manager.OpenAttachmentContent(1, "a", &stream), SE_E_CODE_15395);
}

}  // namespace
}  // namespace zrbond::test
