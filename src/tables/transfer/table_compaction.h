// Rids a closed tables file of its dead records. Paths are UTF-8; results are those of table_errors.h.
#pragma once

#include <cstdint>

#include "tables/table_errors.h"

#include <string>
#include <string_view>

namespace zrbond {

inline constexpr std::string_view kCompactionCopyExtension = ".TMP";
inline constexpr std::string_view kCompactionBackupExtension = ".OLD";

// Replaces the file by a compact copy, made beside it with the extension "TMP". The file as it was stays behind with
// the extension "OLD"; a path that has one of these two is refused. After any failure the file is unchanged.
// A failed renaming gives the system's error number.
TableError CompactTableFile(const std::string& path);

// Writes a new file that holds the live records of the source and nothing else.
TableError CopyTableFile(const std::string& source_path, const std::string& destination_path);

}  // namespace zrbond
