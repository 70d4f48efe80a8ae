// How the translator keeps a run's attachments for the summary, and how the results find them again.
//
// The translator finds a manager in its session block. It calls Open on the current run, stores the attachments of the
// records that it writes, calls Close(1), and only then hands GetReferenceList to CSyncAttributesStorage::Save: an open
// manager keeps the status store to itself.
#pragma once

#include <cstdint>

#include "peers/field_definition.h"
#include "platform/compound_file.h"
#include "status_store/run_records.h"
#include "zrbond/base.h"

namespace zrbond {

// For StoreFieldAttachments: an attachment that the opened run has for this record keeps its content while that is the
// same. With any other mode every content is stored anew.
inline constexpr uint32_t kReuseStoredAttachments = 16;

// A manager holds two lists: the "stored" references of the run that it was opened on, and the "current" ones of the
// run that is being written. A null pointer gives SE_E_NULL_POINTER.
class ISyncSummaryAttachmentsManager {
 public:
  // Has no folder to open, and so gives SE_E_NULL_POINTER.
  [[nodiscard]] virtual Result Initialize(uint32_t max_size, int32_t section_id, int32_t subsection_id, uint32_t unused,
                                          platform::Storage* contents, uint32_t writable) = 0;

  // Opens the status store in `folder`, creating it when it is missing, and reads the references of that run
  // (kCurrentRun or an older one, which need not exist). Contents above `max_size` bytes will not be stored; 0 means no
  // limit. The store is opened for writing whatever `writable` says, and stays open until Close; only a manager that
  // is not `writable` and found no references lets it go at once, since it has nothing to read.
  [[nodiscard]] virtual Result Open(uint32_t max_size, int32_t section_id, int32_t subsection_id, const Char* folder,
                                    uint32_t writable, int32_t run_number) = 0;

  // With `save`, the stored references of the records that were left alone become current ones, and the contents are
  // committed. The manager is closed even when that fails.
  [[nodiscard]] virtual Result Close(uint32_t save) = 0;

  // Stores the attachments that `text` (UTF-8) lists, reading their contents through `transfer`, an IVqAttachXfer. The
  // record's stored references that are not reused are dropped, so a record's fields must come one after the other. An
  // attachment that cannot be read or written leaves nothing behind, and the first such failure is the result.
  [[nodiscard]] virtual Result StoreFieldAttachments(int32_t record_id, const LegacyFieldDefinition* definition,
                                                     uint32_t mode, uint32_t unused1, uint32_t unused2, void* transfer,
                                                     const char* text) = 0;

  // Makes the record's stored references current ones under the new number. When it has none, its current ones get it.
  [[nodiscard]] virtual Result RenameReference(int32_t old_id, int32_t new_id) = 0;

  // Drops the record's stored references.
  [[nodiscard]] virtual Result RemoveReference(int32_t record_id) = 0;

  // Opens the stream of a stored reference's content, which starts with its ContentReferenceCount. SE_E_CODE_15395 when
  // there is none, or it is open already.
  [[nodiscard]] virtual Result OpenAttachmentContent(int32_t record_id, const char* content_id,
                                                     platform::Stream* stream) = 0;

  // The current references, which stay the manager's. They also go to `*list` when that is given.
  virtual const AttachmentRefList* GetReferenceList(const AttachmentRefList** list) = 0;

 protected:
  ~ISyncSummaryAttachmentsManager() = default;
};

}  // namespace zrbond
