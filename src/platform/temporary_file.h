// A file that exists only as long as its owner.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"

namespace zrbond::platform {

// Owns a uniquely named file and deletes it in the end. Close the file before that, or it cannot be deleted.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(TemporaryFile&& other) noexcept : path_(other.Release()) {}
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  ~TemporaryFile() { IgnoreFailure(Remove(), "a file left behind is only a stray temporary file"); }

  // Creates an empty, closed file in the temporary folder, named by the prefix, six random characters and the
  // extension (with its dot).
  Error Create(std::string_view prefix, std::string_view extension = ".tmp");
  // The same in another folder; an empty `folder` is the current one.
  Error CreateIn(std::string_view folder, std::string_view prefix, std::string_view extension = ".tmp");

  // Empty when no file is owned.
  const std::string& path() const { return path_; }

  // Deletes the file now, read-only or not. Succeeds when it is already gone.
  Error Remove();
  // Leaves the file in place and gives its path.
  std::string Release() { return std::exchange(path_, {}); }

 private:
  std::string path_;
};

}  // namespace zrbond::platform
