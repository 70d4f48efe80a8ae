// Telling the translator which systems, sections and files a run is between.
#include <utility>

#include "bridge/translator.h"
#include "engine/run/synchronize_manager.h"
#include "engine/system_lookup.h"
#include "platform/file.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"

namespace zrbond {
namespace {

struct SideFile {
  const char* name;
  uint16_t exists;  // never set for a side that does not keep its records in a file
};

SideFile FileOfSide(const CountedString& name, const TranslatorSectionEntry& section) {
  return {name.c_str(), section.kind == kTranslatorSectionFileBased && platform::PathExists(name.view())};
}

}  // namespace

bool CSynchronizeManager::IsMainFirst() const {
  return profile_.direction == kSectionDirectionToPartner || profile_.direction == kSectionDirectionExtendedToPartner;
}

Result CSynchronizeManager::SelectApplications() {
  int16_t first = profile_.main_system_id;
  int16_t second = profile_.partner_system_id;
  if (!IsMainFirst()) std::swap(first, second);
  return ResultFromEngineCode(ZRX_dSelectApps(&context_, first, second));
}

Result CSynchronizeManager::SelectSectionsAndFiles(int32_t section) {
  std::vector<TranslatorSectionEntry> main_sections;
  std::vector<TranslatorSectionEntry> partner_sections;
  RETURN_IF_FAILED(ResultFromEngineCode(ReadSectionList(&context_, profile_.main_system_id, &main_sections)));
  RETURN_IF_FAILED(ResultFromEngineCode(ReadSectionList(&context_, profile_.partner_system_id, &partner_sections)));
  if (!InRange(section, main_sections)) return SE_E_INDEX_OUT_OF_RANGE;

  const TranslatorSectionEntry& main = main_sections[section];
  const TranslatorSectionEntry* const partner = FindSectionOfType(partner_sections, main.section_type);
  if (!partner) return SE_E_FOLDER_MAPPING_INACTIVE;
  if (!(main.flags & partner->flags & kTranslatorSectionEnabled)) return SE_E_SECTION_SKIPPED;

  uint16_t first = main.section_id;
  uint16_t second = partner->section_id;
  if (!IsMainFirst()) std::swap(first, second);
  RETURN_IF_FAILED(ResultFromEngineCode(ZRX_dSelectSections(&context_, first, second)));
  return SelectFiles(main, *partner);
}

Result CSynchronizeManager::SelectFiles(const TranslatorSectionEntry& main, const TranslatorSectionEntry& partner) {
  SideFile first = FileOfSide(profile_.main_file_name, main);
  SideFile second = FileOfSide(profile_.partner_file_name, partner);
  // For direction 3 this is not the order of the systems and sections. Translators expect that.
  if (profile_.direction == kSectionDirectionToMain || profile_.direction == kSectionDirectionTwoWay)
    std::swap(first, second);
  return ResultFromEngineCode(ZRX_dSelectFilesEx(&context_, first.name, second.name, first.exists, second.exists));
}

}  // namespace zrbond
