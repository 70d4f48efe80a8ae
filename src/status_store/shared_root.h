// A status store that is held open for the sake of its attachment contents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/compound_file.h"
#include "zrbond/base.h"

namespace zrbond {

// The storage that holds one stream for each content.
inline constexpr char kContentStorageName[] = "AttachmentsContentData";

// A content's stream starts with the number of stored references to it, over all runs.
using ContentReferenceCount = uint32_t;

// There is at most one for each file in a module. It closes with its last user. Sessions on different threads may use
// the roots of different files.
class SharedRoot {
 public:
  // The file's open root, or a new one. The file and its content storage are created when they are missing.
  [[nodiscard]] static Result AcquireContentStorage(std::string_view path, std::shared_ptr<SharedRoot>* root);
  // Null when the file has no open root.
  static std::shared_ptr<SharedRoot> Find(std::string_view path);

  const platform::Storage& root() const { return file_.root(); }
  const platform::Storage& contents() const { return contents_; }
  [[nodiscard]] Result Commit() { return file_.Commit(); }

 private:
  platform::CompoundFile file_;
  platform::Storage contents_;
};

// Adds `delta` to a content's reference count, and destroys the content at 0. Does nothing when `contents` is closed.
[[nodiscard]] Result AdjustContentReference(const platform::Storage& contents, const std::string& name, int32_t delta);

}  // namespace zrbond
