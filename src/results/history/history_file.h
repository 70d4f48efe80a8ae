// Reads the records of a history file (see status_store/history_format.h) into record objects.
//
// One reader keeps one file open, with its descriptor table, until it is asked for another file. A result that reads
// from two files keeps a reader for each, so that reading a list of records opens each file once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peers/field_value_match.h"
#include "platform/bytes.h"
#include "records/record.h"
#include "results/attachments/summary_attachments_manager.h"
#include "status_store/data_file.h"
#include "status_store/history_format.h"
#include "zrbond/base.h"

namespace zrbond {

// Which of the two systems a record is read for; see history_format.h.
inline constexpr uint32_t kHistoryLayoutSide = 0;
inline constexpr uint32_t kHistoryPartnerSide = 1;

class CHistoryFile {
 public:
  // E_FAIL for an empty path, SE_E_FILE_ACCESS when the file is missing or is no data file. The file that is open
  // already stays open, with the table that it has read.
  [[nodiscard]] Result Open(std::string_view path);
  // E_FAIL when nothing is open.
  [[nodiscard]] Result Close();
  bool is_open() const { return file_.is_open(); }

  // Writes the values of stored record `number` into `record`, each as an unchanged value. A value that finds no field
  // is skipped. SE_E_NOT_FOUND, with the record untouched, when the file has no such record; E_FAIL when its bytes
  // cannot be read. The first read after an opening decides, by its side, whether the second descriptor table counts.
  [[nodiscard]] Result ReadRecord(int32_t number, CRecordImpl& record, uint32_t side);

  // The stored length; kNoRecordLength when nothing is open or there is no such record.
  static constexpr uint32_t kNoRecordLength = 0xFFFFFFFF;
  uint32_t GetRecordLength(int32_t number) const;
  // SE_E_INDEX_OUT_OF_RANGE when there is no such record, SE_E_NOT_FOUND when it cannot be read.
  [[nodiscard]] Result ReadRawRecord(int32_t number, Bytes* bytes);

  // Not owned; null for none. Fixed-list values are stored as keys of these maps.
  void SetValueMapManager(IFieldValueMatch* value_maps) { value_maps_ = value_maps; }

  // The stored run whose attachment contents the attachments fields of the records read; null for none. Each such
  // field gets a transfer object that shares the manager.
  void SetAttachmentsManager(std::shared_ptr<SyncSummaryAttachmentsManagerImpl> attachments) {
    attachments_ = std::move(attachments);
  }

 private:
  [[nodiscard]] Result LoadDescriptors(uint32_t side);
  void ConvertRecord(int32_t number, ByteSpan stored, CRecordImpl& record, uint32_t side);
  void SetRecurrence(ByteSpan stored, size_t index, CRecordImpl& record);
  void SetModificationTime(const HistoryFieldDescriptor& descriptor, ByteSpan value, CRecordImpl& record);
  void SetFieldValue(int32_t number, const HistoryFieldDescriptor& descriptor, std::string_view label, ByteSpan value,
                     CRecordImpl& record);
  void SetAttachmentsTransfer(int32_t number, std::string_view label, CRecordImpl& record);

  std::string path_;
  DataFile file_;
  bool has_descriptors_ = false;
  std::vector<HistoryFieldDescriptor> descriptors_;
  Bytes record_;  // reused from record to record
  IFieldValueMatch* value_maps_ = nullptr;
  std::shared_ptr<SyncSummaryAttachmentsManagerImpl> attachments_;
};

// The stored text with each kHistoryLineBreak made `line_break`, up to its first NUL.
std::string UnescapeHistoryText(ByteSpan value, std::string_view line_break);

// Line `item` - 1 of a text (item 1 also gives line 1), and the last line when there are fewer. A text of one line is
// itself for items 1 and 2 and empty for the others. A line's one leading space is dropped.
std::string SplitValues(std::string_view text, int32_t item);

}  // namespace zrbond
