#include "translator/data_access_runs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peers/attachment_transfer.h"
#include "peers/field_definition.h"
#include "peers/record_interfaces.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "runtime/profile/file_map.h"
#include "runtime/profile/profile.h"
#include "translator/attachment_contents.h"
#include "translator/connector_stores.h"
#include "translator/pair_layout.h"
#include "zrbond/records.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

// A section with this access keeps its records in folders.
constexpr uint16_t kFolderAccess = 7;

// Each record of a section of folders has its folder's key in this field.
constexpr char kFolderIdName[] = "_FolderID";

// How the extra text of a folder map's head begins when the folder is no longer mapped.
constexpr std::string_view kUnmappedFolderMark = "0;";

// How much of a content one read asks for.
constexpr uint32_t kReadSize = 4096;

// The records of the connector that the engine's pair has as its partner: the connector that the host accesses.
class AccessRun {
 public:
  explicit AccessRun(Translator& translator) : translator_(translator), context_(translator.context()) {}

  TranslatorCode Load();
  // The records of the folders given, or of the whole store for a section without folders. A folder or store without
  // a file has no records.
  TranslatorCode ReadRecords(const std::vector<std::string>& folders, std::vector<StoreRecord>* records);
  // The keys of the partner's folders that the pair's folder map holds.
  std::vector<std::string> MappedFolders() const;

  bool has_folders() const { return side().section.AccessType == kFolderAccess; }
  const PairSide& side() const { return layout_->partner; }
  TranslatorCode Fail(Result result, const std::string& text) { return ReportToHost(context_, result, text); }

  Translator& translator_;
  TranslatorContext& context_;

 private:
  const CZRXProfile* profile_ = nullptr;
  std::optional<PairLayout> layout_;
  ConnectorStores stores_;
};

TranslatorCode AccessRun::Load() {
  profile_ = reinterpret_cast<const CZRXProfile*>(translator_.GetValue(ZRXV_PROFILE));
  if (!profile_) return TranslatorCode::kNoSession;
  std::string problem;
  layout_ = LoadPairLayout(translator_.tables(), profile_->main_system_id, profile_->partner_system_id,
                           profile_->section_type, profile_->section_sub_type, &problem);
  if (!layout_) return Fail(SE_E_NO_SECTIONS, "The section cannot be reached: " + problem + ".");
  if (IsFailure(stores_.Open(translator_.library_folder()))) {
    return Fail(SE_E_CONNECTOR_ERROR_REPORTED, "The connector host has no store entry points.");
  }
  return TranslatorCode::kOk;
}

std::vector<std::string> AccessRun::MappedFolders() const {
  std::vector<std::string> folders;
  for (const int32_t index : profile_->GetFileIndexes()) {
    const std::optional<FileMapEntry> head = profile_->GetFileEntry(index);
    if (!head || head->name == kSectionEntryName || head->extra.starts_with(kUnmappedFolderMark)) continue;
    for (const FileMapEntry& partner : profile_->GetOtherFileEntries(index)) {
      if (std::ranges::find(folders, partner.name) == folders.end()) folders.push_back(partner.name);
    }
  }
  return folders;
}

TranslatorCode AccessRun::ReadRecords(const std::vector<std::string>& folders, std::vector<StoreRecord>* records) {
  const auto read = [&](const char* folder_key) -> TranslatorCode {
    std::vector<StoreRecord> stored;
    bool identifiers_added = false;
    const TranslatorCode answer =
        stores_.Read(translator_.configuration_path(), side(), folder_key, context_, &stored, &identifiers_added);
    if (answer == kNoStoreFile) return TranslatorCode::kOk;
    RETURN_IF_ERROR(answer);
    for (StoreRecord& record : stored) {
      if (folder_key) record.emplace_back(kFolderIdName, folder_key);
      records->push_back(std::move(record));
    }
    return TranslatorCode::kOk;
  };
  if (!has_folders()) return read(nullptr);
  for (const std::string& folder : folders) RETURN_IF_ERROR(read(folder.c_str()));
  return TranslatorCode::kOk;
}

FieldDefinition DefinitionOf(const FieldRecord& field) {
  FieldDefinition definition{.ItemNo = field.ItemNo,
                             .Type = static_cast<char>(field.Type),
                             .Width = static_cast<uint32_t>(field.Width),
                             .Delimit = field.Delimit,
                             .MapCode = field.MapCode,
                             .associated_index = field.associated_field,
                             .Attribs = field.Attribs,
                             .third_link = -1,
                             .next = -1,
                             .previous = -1,
                             .mapped_index = -1};
  SetFixedText(definition.Label, FixedText(field.Label));
  SetFixedText(definition.Name, FixedText(field.Name));
  SetFixedText(definition.Prefix, FixedText(field.Prefix));
  SetFixedText(definition.TypeDescription, FixedText(field.TypeDescription));
  return definition;
}

std::string_view TextOf(const void* request) { return request ? static_cast<const char*>(request) : ""; }

const std::string* ValueOf(const StoreRecord& record, std::string_view name) {
  const auto field = std::ranges::find_if(record, [&](const auto& entry) { return entry.first == name; });
  return field == record.end() ? nullptr : &field->second;
}

// The whole content, as the host's handler serves it through the transfer object.
std::optional<std::string> PullContent(IVqAttachXfer& transfer, const std::string& text, const std::string& id) {
  if (Failed(transfer.Open(text.c_str(), id.c_str()))) return std::nullopt;
  std::string content;
  Result result = kOk;
  do {
    char buffer[kReadSize];
    uint32_t size = sizeof(buffer);
    result = transfer.Read(&size, buffer);
    if (Failed(result) && result != SE_E_NO_ATTACHMENT_CONTENT) break;
    content.append(buffer, std::min<uint32_t>(size, sizeof(buffer)));
  } while (result == SE_E_NO_ATTACHMENT_CONTENT || result == kMoreContentFollows);
  const bool closed = Succeeded(transfer.Close());
  if ((Failed(result) && result != SE_E_NO_ATTACHMENT_CONTENT) || !closed) return std::nullopt;
  return content;
}

}  // namespace

TranslatorCode ReadRecordsRun(Translator& translator) {
  AccessRun run(translator);
  TranslatorContext& context = translator.context();
  auto* list = static_cast<IPrivRecordList*>(context.read_records);
  if (!list) return kTranslatorBadArgument;
  RETURN_IF_ERROR(run.Load());
  const std::string_view query = TextOf(context.read_query);
  const std::vector<std::string> folders = query.empty() ? run.MappedFolders() : std::vector{std::string(query)};
  std::vector<StoreRecord> records;
  RETURN_IF_ERROR(run.ReadRecords(folders, &records));
  if (context.read_value != 0 && records.size() > context.read_value) records.resize(context.read_value);

  std::vector<FieldDefinition> definitions;
  std::ranges::transform(run.side().fields.fields, std::back_inserter(definitions), DefinitionOf);
  for (const StoreRecord& stored : records) {
    IPrivRecord* record = nullptr;  // the list's own
    if (Failed(list->AddRecordFromDefinitions(&record, definitions.data(), static_cast<int32_t>(definitions.size())))) {
      return TranslatorCode::kOutOfMemory;
    }
    for (const auto& [name, value] : stored) {
      IgnoreFailure(record->SetNamedFieldValue(name.c_str(), platform::Utf8ToUtf16(value).c_str(), kFieldStateNone),
                    "a stored value of a field that the connector no longer has is left out");
    }
  }
  context.read_value = static_cast<uint32_t>(records.size());
  return TranslatorCode::kOk;
}

TranslatorCode TransferAttachmentsRun(Translator& translator) {
  AccessRun run(translator);
  TranslatorContext& context = translator.context();
  if (!context.transfer) return kTranslatorBadArgument;
  RETURN_IF_ERROR(run.Load());
  const std::string record_id(TextOf(context.transfer_target));

  std::vector<StoreRecord> records;
  RETURN_IF_ERROR(run.ReadRecords(run.MappedFolders(), &records));
  const auto record = std::ranges::find_if(records, [&](const StoreRecord& r) {
    const std::string* id = ValueOf(r, kRecordIdName);
    return id && *id == record_id;
  });
  if (record == records.end()) return run.Fail(SE_E_NOT_FOUND, "No record has the identifier " + record_id + ".");
  const std::vector<FieldRecord>& fields = run.side().fields.fields;
  const auto attachments_field = std::ranges::find_if(fields, IsAttachmentsField);
  const std::string* text =
      attachments_field == fields.end() ? nullptr : ValueOf(*record, FixedText(attachments_field->Name));
  if (!text) return TranslatorCode::kOk;

  const std::string folder = ContentsFolderOf(translator.configuration_path(), run.side());
  for (const std::string& id : AttachmentTexts(translator.library_folder()).ContentIds(*text)) {
    const std::optional<std::string> content = PullContent(*context.transfer, *text, id);
    if (!content) return run.Fail(SE_E_FILE_ACCESS, "The attachment " + id + " cannot be read from the host.");
    if (IsFailure(ZRUTCreateDirectoryPath(folder.c_str())) ||
        platform::WriteWholeFile(platform::JoinPath(folder, ContentFileName(id)), *content) != platform::Error::kOk) {
      return run.Fail(SE_E_FILE_ACCESS, "The attachment " + id + " cannot be stored.");
    }
  }
  return TranslatorCode::kOk;
}

}  // namespace zrbond::standin
