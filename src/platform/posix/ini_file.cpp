#include "platform/ini_file.h"

#include "platform/file.h"
#include "platform/posix/native_path.h"
#include "platform/posix/profile_text.h"
#include "platform/posix/replace_file.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

using posix::ProfileText;

ProfileText Decode(std::string_view bytes) {
  if (!bytes.starts_with(kUtf16Mark)) return ProfileText(CodePage::Ansi().ToUtf8(bytes));
  return ProfileText(Utf16BytesToUtf8(bytes.substr(kUtf16Mark.size())));
}

std::string Encode(const ProfileText& profile, bool as_utf16) {
  const std::u16string text = Utf8ToUtf16(profile.Text("\r\n"));
  if (!as_utf16) return CodePage::Ansi().FromUtf16(text);
  return std::string(kUtf16Mark).append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

}  // namespace

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  std::string bytes;
  if (ReadWholeFile(path_, &bytes) != Error::kOk) return std::nullopt;
  std::optional<std::string> value = Decode(bytes).Find(section, key);
  if (value && IsQuoted(*value)) return value->substr(1, value->size() - 2);
  return value;
}

Error IniFile::Update(std::string_view section, std::string_view key, std::string_view value) const {
  File file;
  RETURN_IF_ERROR(file.Open(path_, OpenMode::kReadWrite, Sharing::kRead));
  std::string bytes;
  RETURN_IF_ERROR(file.ReadToEnd(&bytes));
  ProfileText profile = Decode(bytes);
  profile.Set(section, key, value);
  const std::string changed = Encode(profile, bytes.starts_with(kUtf16Mark));
  if (changed != bytes)
    RETURN_IF_ERROR(posix::ReplaceContent(posix::NativePath(path_), changed, Sharing::kRead, &file));
  return file.Close();
}

}  // namespace zrbond::platform
