// Keeps the attachments of a run's records for the summary: their references in the run, and their contents once in
// the status store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/compound_file.h"
#include "results/attachments/attachments_manager_interface.h"
#include "results/attachments/crc32_hasher.h"
#include "status_store/shared_root.h"
#include "zrbond/attachments.h"

namespace zrbond {

// Owned by whoever made it. A run's driver hands it to the translator; results share it with the transfer objects of
// their records, so that it stays open while any of them reads. While open, it keeps the status store open: the
// translator, which has its own copy of the store's code, must close it before it loads or saves a run.
class SyncSummaryAttachmentsManagerImpl final : public ISyncSummaryAttachmentsManager {
 public:
  SyncSummaryAttachmentsManagerImpl() = default;
  SyncSummaryAttachmentsManagerImpl(const SyncSummaryAttachmentsManagerImpl&) = delete;
  SyncSummaryAttachmentsManagerImpl& operator=(const SyncSummaryAttachmentsManagerImpl&) = delete;
  // Closes without saving.
  ~SyncSummaryAttachmentsManagerImpl();

  [[nodiscard]] Result Initialize(uint32_t max_size, int32_t section_id, int32_t subsection_id, uint32_t unused,
                                  platform::Storage* contents, uint32_t writable) override;
  [[nodiscard]] Result Open(uint32_t max_size, int32_t section_id, int32_t subsection_id, const Char* folder,
                            uint32_t writable, int32_t run_number) override;
  [[nodiscard]] Result Close(uint32_t save) override;
  [[nodiscard]] Result StoreFieldAttachments(int32_t record_id, const LegacyFieldDefinition* definition, uint32_t mode,
                                             uint32_t unused1, uint32_t unused2, void* transfer,
                                             const char* text) override;
  [[nodiscard]] Result RenameReference(int32_t old_id, int32_t new_id) override;
  [[nodiscard]] Result RemoveReference(int32_t record_id) override;
  [[nodiscard]] Result OpenAttachmentContent(int32_t record_id, const char* content_id,
                                             platform::Stream* stream) override;
  const AttachmentRefList* GetReferenceList(const AttachmentRefList** list) override;
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

  bool is_open() const { return root_ != nullptr; }

 private:
  // A content's checksum and size, as the store has always made them.
  struct ContentSummary {
    uint32_t checksum = 0;
    uint64_t size = 0;
  };

  // The references of the opened run, in their order, with an index by record. Those that were reused or removed are
  // left empty in place.
  class StoredReferences {
   public:
    void Assign(const AttachmentRefList& references);
    void Clear();
    // The first one with both, or none.
    std::optional<size_t> Find(uint32_t record_id, uint32_t id_checksum) const;
    const AttachmentRefEntry& at(size_t position) const { return *entries_[position]; }
    AttachmentRefEntry Take(size_t position);
    // In their order.
    std::vector<AttachmentRefEntry> TakeRecord(uint32_t record_id);
    std::vector<AttachmentRefEntry> TakeAll();

   private:
    std::vector<std::optional<AttachmentRefEntry>> entries_;
    std::unordered_map<uint32_t, std::vector<size_t>> by_record_;
  };

  void AppendCurrent(const AttachmentRefEntry& entry);
  [[nodiscard]] Result StoreAttachment(IAttachment& attachment, IAttachmentData& reader, int32_t record_id,
                                       uint32_t mode);
  [[nodiscard]] Result SummarizeContent(IAttachment& attachment, IAttachmentData& reader, ContentSummary* summary);
  [[nodiscard]] Result ReadContent(IAttachmentData& reader,
                                   const std::function<Result(std::span<const uint8_t>, Result)>& take);
  // Writes the content under `name`, and leaves no stream behind when that fails.
  [[nodiscard]] Result WriteContent(IAttachment& attachment, IAttachmentData& reader, const std::string& name);
  uint32_t TextChecksum(std::u16string_view text) const;

  AttachmentRefList current_;
  std::unordered_map<uint32_t, std::vector<size_t>> current_by_record_;
  StoredReferences stored_;
  std::vector<uint8_t> chunk_ = std::vector<uint8_t>(kChunkSize);
  CRC32Hasher hasher_;
  std::shared_ptr<SharedRoot> root_;  // null while closed
  int32_t run_number_ = kCurrentRunNumber;
  int32_t section_id_ = -1;
  int32_t subsection_id_ = 0;
  std::string folder_;
  uint32_t max_size_ = 0;  // 0 is no limit
  int32_t last_record_id_ = -1;

  static constexpr size_t kChunkSize = 32'768;
  static constexpr int32_t kCurrentRunNumber = -1;
};

}  // namespace zrbond
