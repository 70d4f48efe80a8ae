// A folder of a test's own, and the files in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace zrbond::test {

// A new, empty folder whose path has blanks and non-ASCII letters. In the end it is removed with all that it holds; a
// file that is still open then fails the test, so declare the folder before whatever works in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // Canonical (platform::CanonicalPath), so without a closing separator.
  const std::string& path() const { return path_; }
  std::u16string WidePath() const;
  // The path of a file or folder inside, which need not exist.
  std::string Path(std::string_view name) const;

  // Writes a file inside, making the folders on the way, and gives its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The names directly inside, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

// Each of these fails the test when it cannot do its work.
std::string ReadFileText(std::string_view path);
Bytes ReadFileBytes(std::string_view path);
void WriteFileText(std::string_view path, std::string_view text);
void WriteFileBytes(std::string_view path, ByteSpan bytes);

// Makes a folder the current one for a scope.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(std::string_view path);
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;
  ~ScopedCurrentFolder();

 private:
  std::string previous_;
};

// The path of a module or file that the build puts beside the test programs.
std::string BuiltFile(std::string_view name);

}  // namespace zrbond::test
