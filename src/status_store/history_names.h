// The names of history files. A run writes "name.zhf", after renaming the one before to "name.bk0", that one's
// predecessor to "name.bk1", and so on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrbond {

// ".zhf" for -1, else ".bk" and the number in decimal.
std::string HistoryExtension(int64_t backup_index);

// The path of the history file before this one. A path without a dot stays as it is.
std::string MakeBackupName(std::string_view path);

// Whether a stored text can be made part of a file name without leading out of the folder.
constexpr bool StaysInFolder(std::string_view utf8) { return utf8.find_first_of("\\/:") == std::string_view::npos; }

}  // namespace zrbond
