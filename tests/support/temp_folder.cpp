/*
 * Gives a test a folder of its own, helpers to read and write whole files, and a scope with
 * another current folder. The constructor makes the folder under a unique name, the member
 * functions join names to its path and go through the free functions, and the destructor removes
 * the tree. A failed step is reported through EXPECT and the code runs on, so a helper can return
 * an empty or partial result within a test that has already failed.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

using platform::Error;

void RemoveTree(const std::string& path) {
  if (platform::RemoveFile(path) == Error::kOk) return;  // also a link, which must not be followed
  // The first try fails for a folder and can fail for a read-only file, so the flag is cleared
  // before the path is tried again or listed.
  IgnoreFailure(platform::SetReadOnly(path, false), "removing below reports what stays");
  if (!platform::IsFolder(path)) {
    EXPECT_EQ(platform::RemoveFile(path), Error::kOk) << path << " is still open";
    return;
  }
  std::vector<std::string> names;
  IgnoreFailure(platform::ListFolder(path, &names),
                "a folder that cannot be listed is left behind, which harms no test");
  for (const std::string& name : names) RemoveTree(platform::JoinPath(path, name));
  IgnoreFailure(platform::RemoveFolder(path), "a temporary folder left behind harms no test");
}

}  // namespace

TempFolder::TempFolder() : path_(platform::CanonicalPath(platform::TemporaryFolder() + "zr tëst Ж " + UniqueName())) {
  EXPECT_EQ(platform::MakeFolder(path_), Error::kOk) << path_;
}

TempFolder::~TempFolder() {
  // The test may have removed or renamed the folder itself, which is no failure.
  if (platform::PathExists(path_)) RemoveTree(path_);
}

std::u16string TempFolder::WidePath() const { return platform::Utf8ToUtf16(path_); }

std::string TempFolder::Path(std::string_view name) const { return platform::JoinPath(path_, name); }

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
  for (size_t i = 0; i < name.size(); ++i) {
    // Each separator ends one parent: for a/b/c.txt this makes a, then a/b, so a folder has its
    // parent by the time it is made.
    if (platform::IsPathSeparator(name[i])) IgnoreFailure(platform::MakeFolder(Path(name.substr(0, i))), "may exist");
  }
  WriteFileText(Path(name), bytes);
  return Path(name);
}

std::string TempFolder::Read(std::string_view name) const { return ReadFileText(Path(name)); }

bool TempFolder::Has(std::string_view name) const { return platform::PathExists(Path(name)); }

std::vector<std::string> TempFolder::List() const {
  std::vector<std::string> names;
  EXPECT_EQ(platform::ListFolder(path_, &names), Error::kOk);
  return names;
}

std::string ReadFileText(std::string_view path) {
  std::string text;
  EXPECT_EQ(platform::ReadWholeFile(path, &text), Error::kOk) << "reading " << path;
  return text;
}

Bytes ReadFileBytes(std::string_view path) {
  const std::string text = ReadFileText(path);
  return {text.begin(), text.end()};
}

void WriteFileText(std::string_view path, std::string_view text) {
  EXPECT_EQ(platform::WriteWholeFile(path, text), Error::kOk) << "writing " << path;
}

void WriteFileBytes(std::string_view path, ByteSpan bytes) { WriteFileText(path, AsText(bytes)); }

ScopedCurrentFolder::ScopedCurrentFolder(std::string_view path) : previous_(platform::CurrentFolder()) {
  EXPECT_EQ(platform::SetCurrentFolder(path), Error::kOk) << path;
}

// previous_ was read before the change, so nested scopes undo each other in reverse order.
ScopedCurrentFolder::~ScopedCurrentFolder() { EXPECT_EQ(platform::SetCurrentFolder(previous_), Error::kOk); }

std::string BuiltFile(std::string_view name) { return platform::FolderOf(platform::HostExecutablePath()).append(name); }

}  // namespace zrbond::test
