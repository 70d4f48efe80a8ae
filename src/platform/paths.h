// Taking paths apart and putting them together, and the folders that the system provides. Paths are UTF-8; both `\`
// and `/` count as separators on every system.
#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"

namespace zrbond::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The four parts of a path; joined in this order they give the path again.
struct PathParts {
  std::string drive;      // "C:", or empty
  std::string folder;     // with its closing separator, or empty
  std::string base_name;  // the file name up to its last dot
  std::string extension;  // with its dot, or empty
};

PathParts SplitPath(std::string_view path);
// Drive and folder, with the closing separator; empty for a bare name.
std::string FolderOf(std::string_view path);
// Base name and extension.
std::string FileNameOf(std::string_view path);
// Replaces or adds the extension, which may be given with or without its dot. An empty one removes it.
std::string WithExtension(std::string_view path, std::string_view extension);
// Puts the system's separator between the two unless `folder` is empty or already ends in a separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path from the root, without "." and ".." steps. It need not exist.
std::string AbsolutePath(std::string_view path);
// The 8.3 form of an existing path where the system has one; otherwise the path itself.
std::string ShortPath(std::string_view path);
// The one spelling of whatever the path reaches, so that two spellings of one folder give one text: absolute, without
// "." and "..", every symbolic link followed and each existing name spelled as the folder holds it (on Windows the
// final path, in its long form). The part that does not exist yet is kept as written. No closing separator but that of
// a root.
std::string CanonicalPath(std::string_view path);

// Whether `name` (UTF-8) can only ever be one entry of a folder, on every system: not empty, not "." or "..", with no
// separator, control character or character that Windows refuses, no device name of Windows (CON, NUL, COM1, ...) with
// or without an extension, and no closing dot or blank, which Windows would drop.
bool IsPlainFileName(std::string_view name);

// Empty when the system cannot tell.
std::string CurrentFolder();
Error SetCurrentFolder(std::string_view path);

// The folder for temporary files, with a closing separator; empty when the system cannot tell.
std::string TemporaryFolder();

}  // namespace zrbond::platform
