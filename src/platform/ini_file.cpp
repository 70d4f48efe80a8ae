#include "platform/ini_file.h"

#include "platform/file.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

Error CreateUnlessPresent(const std::string& path) {
  if (PathExists(path)) return Error::kOk;
  File file;
  const Error open_error = file.Open(path, OpenMode::kCreateNew);
  if (open_error != Error::kOk) return open_error == Error::kFileExists ? Error::kOk : open_error;

  const Error write_error = file.Write(kUtf16Mark);
  const Error close_error = file.Close();
  // Without its mark the file would count as 8-bit from now on.
  if (write_error != Error::kOk || close_error != Error::kOk) {
    IgnoreFailure(RemoveFile(path), "the failure above is the one to report");
  }
  return write_error != Error::kOk ? write_error : close_error;
}

}  // namespace

Error IniFile::Write(std::string_view section, std::string_view key, std::string_view value) const {
  for (const std::string_view text : {section, key, value}) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return Error::kInvalidParameter;
  }
  RETURN_IF_ERROR(CreateUnlessPresent(path_));
  return Update(section, key, value);
}

}  // namespace zrbond::platform
