/*
 * Copies attachment contents between the folders of a pair's two sides, and files them for the
 * summary. Both jobs start from the text of a record's attachments field. CopyForPlan has the
 * attachment library list the Content-IDs in that text and copies the file of each from the other
 * side's folder. Keep passes the text itself to the attachments manager, together with a
 * FolderTransfer that opens contents by id. Both find a content's file by the name that
 * ContentFileName derives from its id.
 */
#include "translator/attachment_contents.h"

#include <algorithm>
#include <array>

#include "peers/attachment_transfer.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "status_store/history_format.h"
#include "status_store/status_store.h"
#include "translator/data_access_runs.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr int32_t kAttachmentsMapCodes[] = {29180, 29181, 24180};
constexpr char kContentsFolder[] = ".contents";

// The content of an id from the first of some folders that has it, for the attachments manager to read.
class FolderTransfer final : public IVqAttachXfer {
 public:
  explicit FolderTransfer(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  // Hands out the object without counting a reference, as no count is kept; an unknown id sets the
  // output to null.
  [[nodiscard]] Result ZRBOND_STDCALL QueryInterface(const Guid& id, void** object) override {
    if (!object) return E_POINTER;
    *object = id == kUnknownInterfaceId || id == kAttachXferInterfaceId ? this : nullptr;
    return *object ? kOk : E_NOINTERFACE;
  }
  // Lives on the stack of the run that uses it.
  uint32_t ZRBOND_STDCALL AddRef() override { return 2; }
  // The fixed counts never reach zero, so a caller's Release does not end the object. It must not
  // be used once Keep has returned.
  uint32_t ZRBOND_STDCALL Release() override { return 1; }

  [[nodiscard]] Result ZRBOND_STDCALL Open(const char* /*text*/, const char* content_id) override {
    // One transfer serves many contents in turn, so the file of the previous one is closed first.
    IgnoreFailure(file_.Close(), "it was only read");
    if (!content_id) return E_POINTER;
    // The order of the folders decides: an id that several of them hold is read from the earliest.
    for (const std::string& folder : folders_) {
      if (file_.Open(platform::JoinPath(folder, ContentFileName(content_id)), platform::OpenMode::kRead) ==
          platform::Error::kOk) {
        return kOk;
      }
    }
    return E_FAIL;
  }
  [[nodiscard]] Result ZRBOND_STDCALL Rewind() override {
    return Succeeded(CheckReady(nullptr)) && !IsFailure(file_.Seek(0)) ? kOk : E_FAIL;
  }
  // `size` holds the buffer's capacity on entry and the number of bytes read on return. A full
  // buffer answers kMoreContentFollows, even when it took the last byte: 8192 bytes read in pieces
  // of 4096 give that code twice, then kOk with size 0.
  [[nodiscard]] Result ZRBOND_STDCALL Read(uint32_t* size, void* buffer) override {
    if (!size || !buffer) return E_POINTER;
    size_t count = 0;
    if (!file_.is_open() || file_.Read(buffer, *size, &count) != platform::Error::kOk) return E_FAIL;
    // Compared now, because the requested size is overwritten next.
    const bool filled = count == *size;
    *size = static_cast<uint32_t>(count);
    return filled && count > 0 ? kMoreContentFollows : kOk;
  }
  [[nodiscard]] Result ZRBOND_STDCALL CheckReady(void* /*unused*/) override { return file_.is_open() ? kOk : E_FAIL; }
  [[nodiscard]] Result ZRBOND_STDCALL Close() override {
    IgnoreFailure(file_.Close(), "it was only read");
    return kOk;
  }

 private:
  std::vector<std::string> folders_;
  platform::File file_;
};

// A history entry's record as the connector gave it, for LegacyFieldDefinition-based callers.
LegacyFieldDefinition LegacyDefinitionOf(const FieldRecord& field) {
  // Zeroes the whole record, so members that are not set below hold no stray values.
  LegacyFieldDefinition definition{};
  SetFixedText(definition.Label, FixedText(field.Label));
  SetFixedText(definition.Name, FixedText(field.Name));
  definition.ItemNo = field.ItemNo;
  definition.Type = static_cast<char>(field.Type);
  definition.Width = static_cast<uint32_t>(field.Width);
  definition.MapCode = field.MapCode;
  definition.Attribs = field.Attribs;
  definition.mapped_index = -1;
  return definition;
}

// The index of the side's first attachments field, or none. It also indexes a record's values,
// which therefore have to stand in the order of the field list. Callers check it against the
// number of values, since a record may hold fewer.
std::optional<size_t> AttachmentsFieldOf(const PairSide& side) {
  const std::vector<FieldRecord>& fields = side.fields.fields;
  const auto found = std::ranges::find_if(fields, IsAttachmentsField);
  return found == fields.end() ? std::nullopt : std::optional(static_cast<size_t>(found - fields.begin()));
}

}  // namespace

// Writes each byte as two lowercase digits, high half first: the id "a1" has the bytes 0x61 and
// 0x31 and becomes "6131".
std::string ContentFileName(std::string_view content_id) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string name;
  for (const char byte : content_id) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    name += kDigits[static_cast<uint8_t>(byte) >> 4];
    name += kDigits[static_cast<uint8_t>(byte) & 0xF];
  }
  return name;
}

std::string ContentsFolderOf(const std::string& configuration_path, const PairSide& side) {
  const std::string section = platform::JoinPath(configuration_path, side.app_loc());
  return platform::JoinPath(platform::JoinPath(section, side.code() + kAttachmentsFolderExtension), kContentsFolder);
}

bool IsAttachmentsField(const FieldRecord& field) {
  return std::ranges::find(kAttachmentsMapCodes, field.MapCode) != std::end(kAttachmentsMapCodes);
}

AttachmentTexts::AttachmentTexts(const std::string& library_folder) {
  if (library_.Load(platform::JoinPath(library_folder, kAttachmentLibrary), platform::ImportSearch::kBesideModule) !=
      platform::Error::kOk) {
    // Both function pointers stay null, and ContentIds then finds no ids; a missing library is not
    // reported as an error.
    return;
  }
  get_encoder_ = library_.Find<GetAttachmentEncoderFunction*>("GetAttachmentEncoderDecoder");
  free_encoder_ = library_.Find<FreeAttachmentEncoderFunction*>("FreeAttachmentEncoderDecoder");
}

std::vector<std::string> AttachmentTexts::ContentIds(const std::string& text) const {
  std::vector<std::string> ids;
  CVqAttachmentEncoder* encoder = nullptr;
  // Both functions must be there before an encoder is requested, so that none is obtained that
  // could not be given back.
  if (text.empty() || !get_encoder_ || !free_encoder_ || Failed(get_encoder_(&encoder)) || !encoder) return ids;
  if (CVqAttachmentInfoList* list = encoder->ConstructList()) {
    auto length = static_cast<uint32_t>(text.size());
    uint32_t count = 0;
    if (Succeeded(encoder->Parse(&length, text.c_str(), list)) && Succeeded(list->GetNumAttachmentItems(&count))) {
      for (uint32_t i = 0; i < count; ++i) {
        CVqAttachmentInfo* item = nullptr;
        const char* id = nullptr;
        // An item without a usable id is passed over, and the rest of the list still counts.
        if (Succeeded(list->GetAttachment(i, &item)) && item && Succeeded(item->GetAttachmentID(&id)) && id && *id) {
          // Copied into a string of our own, because the list is destroyed before the ids are
          // returned.
          ids.emplace_back(id);
        }
      }
    }
    // The list goes back to the encoder that built it, so this has to come before the encoder is
    // freed.
    encoder->DestroyList(list);
  }
  free_encoder_(encoder);
  return ids;
}

std::string AttachmentContents::FolderOf(const PairSide& side) const {
  return ContentsFolderOf(configuration_path_, side);
}

// `values` is the record as it stands on the side `to`, so that side's field list locates the
// attachments. A side without such a field has nothing to copy, which counts as success.
bool AttachmentContents::CopyRecord(const PairSide& to, const PairSide& from, const FieldValues& values) const {
  const std::optional<size_t> field = AttachmentsFieldOf(to);
  if (!field || *field >= values.size()) return true;
  const std::string source_folder = FolderOf(from);
  const std::string target_folder = FolderOf(to);
  for (const std::string& id : texts_.ContentIds(values[*field])) {
    const std::string source = platform::JoinPath(source_folder, ContentFileName(id));
    if (!platform::PathExists(source)) continue;  // the record may have it already
    // Made only once there is a file to copy, so a side that receives no contents gets no folder.
    if (IsFailure(ZRUTCreateDirectoryPath(target_folder.c_str()))) return false;
    if (platform::CopyFileTo(source, platform::JoinPath(target_folder, ContentFileName(id)),
                             platform::IfExists::kReplace) != platform::Error::kOk) {
      return false;
    }
  }
  return true;
}

// Looks at each pair in both directions. A record added on the main side has main.change kAdded,
// so its contents come from the partner's folder into the main one. The first failed copy ends the
// run, and files copied before it stay.
bool AttachmentContents::CopyForPlan(const std::vector<PlannedPair>& pairs) const {
  for (const PlannedPair& pair : pairs) {
    if (pair.kept_as_before) continue;
    for (const bool to_main : {true, false}) {
      const SideState& side = to_main ? pair.main : pair.partner;
      if (!side.values || (side.change != Change::kAdded && side.change != Change::kChanged)) continue;
      const PairSide& to = to_main ? layout_.main : layout_.partner;
      const PairSide& from = to_main ? layout_.partner : layout_.main;
      if (!CopyRecord(to, from, *side.values)) return false;
    }
  }
  return true;
}

Result AttachmentContents::Keep(ISyncSummaryAttachmentsManager& manager, const TranslatorSessionBlock& session,
                                const std::string& status_folder, int32_t section, int32_t subsection,
                                const std::vector<HistoryEntry>& previous, const std::vector<HistoryEntry>& next,
                                AttachmentRefList* references) const {
  constexpr uint32_t kWritable = 1;
  // The second summary parameter is the largest content kept, in bytes; 0 keeps every one.
  const uint32_t max_size = session.summary_second_parameter;
  const std::u16string folder = platform::Utf8ToUtf16(status_folder);
  // When the manager cannot be opened, `references` is left as the caller passed it.
  if (const Result opened = manager.Open(max_size, section, subsection, folder.c_str(), kWritable, kCurrentRun);
      Failed(opened)) {
    IgnoreFailure(manager.Close(0), "the opening already failed");
    return opened;
  }

  // The main record's attachments stand for the pair's; those of the partner come in when the main one has none.
  const std::optional<size_t> main_field = AttachmentsFieldOf(layout_.main);
  const std::optional<size_t> partner_field = AttachmentsFieldOf(layout_.partner);
  // The main folder comes first, also for entries whose text is the partner's.
  FolderTransfer transfer({FolderOf(layout_.main), FolderOf(layout_.partner)});
  Result first_failure = kOk;
  for (const HistoryEntry& entry : next) {
    const std::string* main_text = main_field && *main_field < entry.main.size() ? &entry.main[*main_field] : nullptr;
    const std::string* partner_text =
        partner_field && *partner_field < entry.partner.size() ? &entry.partner[*partner_field] : nullptr;
    // The partner's text is used when the main side has no such field or an empty one. With "" on
    // the main side and a text on the partner's, the partner's is stored; with texts on both, the
    // main one is.
    const bool from_partner = partner_text && (!main_text || main_text->empty());
    // Past this check the field index read below is set: from_partner implies a partner text, and
    // otherwise there is a main text.
    if (!main_text && !partner_text) continue;
    const FieldRecord* field =
        from_partner ? &layout_.partner.fields.fields[*partner_field] : &layout_.main.fields.fields[*main_field];
    const std::string& text = from_partner ? *partner_text : *main_text;
    // Also for a record without attachments, so that the references it had are let go.
    const LegacyFieldDefinition definition = LegacyDefinitionOf(*field);
    const Result result = manager.StoreFieldAttachments(entry.number, &definition, kReuseStoredAttachments, 0, 0,
                                                        static_cast<IVqAttachXfer*>(&transfer), text.c_str());
    // A failed record does not stop the others; only the first failure is remembered.
    if (Failed(result) && Succeeded(first_failure)) first_failure = result;
  }
  // Records are numbered afresh by each run; references of numbers that this run does not use are gone.
  for (const HistoryEntry& entry : previous) {
    // The new entries occupy the numbers from kFirstHistoryRecord on. With three of them,
    // kFirstHistoryRecord + 2 is the last in use, and previous entries from + 3 on lose their
    // references.
    if (entry.number < static_cast<int32_t>(kFirstHistoryRecord + next.size())) continue;
    const Result removed = manager.RemoveReference(entry.number);
    if (Failed(removed) && Succeeded(first_failure)) first_failure = removed;
  }
  // Reached after failures too, so an opened manager is always closed. The closing's own result
  // counts only if nothing failed earlier.
  const Result closed = manager.Close(1);
  if (Succeeded(first_failure)) first_failure = closed;
  *references = *manager.GetReferenceList(nullptr);
  return first_failure;
}

}  // namespace zrbond::standin
