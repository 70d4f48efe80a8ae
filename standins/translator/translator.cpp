/*
 * Ties a Translator to its caller's TranslatorContext and keeps it alive from StartUp to ShutDown.
 * The object's address is kept in the context itself, where Of finds it again for later calls. The
 * constructor publishes the tables and the session block there, and the destructor takes them
 * back. The table file is opened and closed apart from that, and GetSectionList reads from it.
 */
#include "translator/translator.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tables/table_operations.h"

namespace zrbond::standin {
namespace {

// The translator's address lies in the first of the context's bytes that are its own.
void HangOn(TranslatorContext& context, void* translator) {
  // Copies the address itself, so private_0 needs room for one pointer. A null address marks the
  // context as free.
  std::memcpy(context.private_0, &translator, sizeof(translator));
}

TranslatorSectionEntry EntryOf(const SectionRecord& section) {
  return {.section_id = section.SectionID,
          .section_type = static_cast<int16_t>(section.SectionType),
          .flags = section.SectionAttrib,
          .kind = static_cast<int16_t>(section.AccessType)};
}

}  // namespace

// The session block gets a bare pointer into configuration_path_, so that string must not change
// while the context carries the session.
Translator::Translator(TranslatorContext& context, std::string_view library_folder, std::string_view configuration_name,
                       std::string_view configuration_path)
    : context_(context),
      library_folder_(library_folder),
      configuration_name_(configuration_name),
      configuration_path_(platform::JoinPath(configuration_path, "")),
      tables_block_(platform::GlobalBlock::Allocate(sizeof(TableDatabase))) {
  // Thrown before the context is touched, so a failed start leaves nothing in it.
  if (!tables_block_.data()) throw std::bad_alloc();
  std::construct_at(&tables());

  // The status store lies in "<configuration path>/<name>", beside the configuration's folder.
  session_block_.status_folder_start = configuration_path_.c_str();
  SetFixedText(session_block_.status_folder_end, configuration_name_);

  HangOn(context_, this);
  context_.state = kTranslatorStateStarted;
  context_.tables = tables_block_.handle();
  context_.session = &session_block_;
}

Translator::~Translator() {
  // The block frees only bytes, so the database in it is destroyed by hand, while the block still
  // exists.
  std::destroy_at(&tables());
  HangOn(context_, nullptr);
  context_.state = 0;
  context_.tables = nullptr;
  context_.session = nullptr;
}

int32_t Translator::StartUp(TranslatorContext* context, std::string_view library_folder,
                            std::string_view configuration_name, std::string_view configuration_path) {
  // A second start would lose the first translator. The bytes of a new context must therefore be
  // zero, or they would be taken for an address.
  if (Of(context)) return NumberOf(kTranslatorBadArgument);
  std::unique_ptr<Translator> translator(
      new Translator(*context, library_folder, configuration_name, configuration_path));
  const int32_t answer = translator->OpenTables();
  // Missing tables still count as a start. After any other failure the translator is deleted here,
  // and its destructor clears the context.
  if (answer == 0 || answer == NumberOf(TranslatorCode::kStartedNoTables)) HangOn(*context, translator.release());
  return answer;
}

int32_t Translator::ShutDown(TranslatorContext* context) {
  const std::unique_ptr<Translator> translator(Of(context));
  // The answer is taken before the translator is deleted, so the context ends up empty even when
  // closing fails.
  return translator ? translator->CloseTables() : NumberOf(TranslatorCode::kNotStarted);
}

Translator* Translator::Of(const TranslatorContext* context) {
  void* translator = nullptr;
  if (context) std::memcpy(&translator, context->private_0, sizeof(translator));
  return static_cast<Translator*>(translator);
}

int32_t Translator::OpenTables() {
  if (tables_open_) return 0;
  // The name is put straight behind the path, which must end in a separator: "data/" and "home"
  // lead to "data/home.cfg/Tables.ztb".
  const std::string path = platform::JoinPath(configuration_path_ + configuration_name_ + ".cfg", "Tables.ztb");
  if (!platform::PathExists(path)) return NumberOf(TranslatorCode::kStartedNoTables);
  tables_open_ = ZRTBOpen(tables(), path, kTablesWriteIfAllowed) == kTableOk;
  return tables_open_ ? 0 : NumberOf(kTranslatorFileAccess);
}

int32_t Translator::CloseTables() {
  // The flag is cleared before closing, so a close that failed is not tried again.
  if (!std::exchange(tables_open_, false)) return 0;
  return ZRTBClose(tables()) == kTableOk ? 0 : NumberOf(kTranslatorFileAccess);
}

TranslatorValue Translator::GetValue(int32_t id) const {
  const auto found = values_.find(id);
  // A value that was not set reads as 0, just like one set to 0.
  return found == values_.end() ? 0 : found->second;
}

int32_t Translator::GetSectionList(int16_t system_id, int32_t section_type, platform::GlobalHandle* list,
                                   int32_t* count) const {
  *list = nullptr;
  *count = 0;
  System system;
  if (ZRTBReadSystem(tables(), system_id, &system) != kTableOk) return NumberOf(TranslatorCode::kSystemUnreadable);

  std::vector<TranslatorSectionEntry> entries;
  for (const SectionRecord& section : system.sections) {
    if (section_type == kAllTranslatorSections || section_type == section.SectionType) {
      entries.push_back(EntryOf(section));
    }
  }
  // No match is a success, with a null list and a count of 0.
  if (entries.empty()) return 0;

  auto block = platform::GlobalBlock::Allocate(entries.size() * sizeof(TranslatorSectionEntry));
  if (!block.data()) return NumberOf(TranslatorCode::kOutOfMemory);
  std::copy(entries.begin(), entries.end(), block.as<TranslatorSectionEntry>());
  *list = block.Release();
  *count = static_cast<int32_t>(entries.size());
  return 0;
}

}  // namespace zrbond::standin
