// The attachment contents of the connectors' records: copied along with the records that carry them, and kept for the
// summary through the attachments manager that the engine puts in the session block.
//
// The stand-in connectors keep the contents of a section's records in the folder
// "<AppLoc>/<Code>.attachments/.contents" of the configuration path, one file for each Content-ID, named by the id's
// bytes in hexadecimal, so that no id can name another path. An attachment run keeps what it takes from the host there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "peers/attachment_library.h"
#include "peers/translator_context.h"
#include "platform/module.h"
#include "results/attachments/attachments_manager_interface.h"
#include "translator/pair_layout.h"
#include "translator/pair_plan.h"
#include "translator/run_history.h"

namespace zrbond::standin {

// A field that holds a record's attachments, known by its map code.
bool IsAttachmentsField(const FieldRecord& field);

// The folder of a side's contents, and the name of the file of one Content-ID in it.
std::string ContentsFolderOf(const std::string& configuration_path, const PairSide& side);
std::string ContentFileName(std::string_view content_id);

// Reads attachments fields through the attachment library that lies beside the translator.
class AttachmentTexts {
 public:
  explicit AttachmentTexts(const std::string& library_folder);

  // The Content-IDs that a field's text lists, in order. None when the library is missing or refuses the text.
  std::vector<std::string> ContentIds(const std::string& text) const;

 private:
  platform::Module library_;
  GetAttachmentEncoderFunction* get_encoder_ = nullptr;
  FreeAttachmentEncoderFunction* free_encoder_ = nullptr;
};

class AttachmentContents {
 public:
  AttachmentContents(const std::string& configuration_path, const std::string& library_folder, const PairLayout& layout)
      : configuration_path_(configuration_path), texts_(library_folder), layout_(layout) {}

  // Gives each side that a run added or changed a record on the contents that the record's attachments name, from the
  // other side. False when one cannot be copied.
  bool CopyForPlan(const std::vector<PlannedPair>& pairs) const;

  // Stores the attachments of the records of the new history through `manager`, reusing what the pair's latest stored
  // run holds, and gives the references for the new run. The manager is closed again before this returns, so that the
  // run can be saved. The first failure is the result.
  [[nodiscard]] Result Keep(ISyncSummaryAttachmentsManager& manager, const TranslatorSessionBlock& session,
                            const std::string& status_folder, int32_t section, int32_t subsection,
                            const std::vector<HistoryEntry>& previous, const std::vector<HistoryEntry>& next,
                            AttachmentRefList* references) const;

 private:
  std::string FolderOf(const PairSide& side) const;
  bool CopyRecord(const PairSide& to, const PairSide& from, const FieldValues& values) const;

  std::string configuration_path_;
  AttachmentTexts texts_;
  const PairLayout& layout_;
};

}  // namespace zrbond::standin
