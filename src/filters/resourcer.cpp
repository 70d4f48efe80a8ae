/*
 * Fills one text per display row at construction, from the language's resource module or, when
 * that cannot be loaded, from the built-in English table. Language 0 leads to the folder "1033".
 */
#include "filters/resourcer.h"

#include "platform/paths.h"

namespace zrbond {

CResourcer::CResourcer(std::string_view library_folder, uint16_t language)
    : language_(language == 0 ? kDefaultLanguage : language) {
  const std::string path = platform::JoinPath(LanguageFolder(library_folder, language_), kCoreResourceFileName);
  if (module_.Load(path) == platform::Error::kOk) {
    LoadStrings();
  } else {
    module_ = {};
    SetDefaultStrings();
  }
}

std::string CResourcer::LanguageFolder(std::string_view library_folder, uint16_t language) {
  return platform::JoinPath(library_folder, std::to_string(language == 0 ? kDefaultLanguage : language));
}

void CResourcer::LoadStrings() {
  for (size_t row = 0; row < kDisplayRowCount; ++row) {
    // An id that a loaded module lacks gives an empty text; the English texts serve only when the
    // whole module cannot be loaded.
    std::string text = module_.FindString(kDisplayTexts[row].string_id).value_or("");
    if (text.size() > kMaxResourceTextLength) text.resize(kMaxResourceTextLength);
    texts_[row] = std::move(text);
  }
}

void CResourcer::SetDefaultStrings() {
  for (size_t row = 0; row < kDisplayRowCount; ++row) texts_[row] = kDisplayTexts[row].english;
}

}  // namespace zrbond
