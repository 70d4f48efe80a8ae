// What each system implements below compound_file.h. Names arrive checked, and failures are storage results. Not for
// use outside the platform layer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compound_file.h"
#include "platform/error.h"

namespace zrbond::platform {

// The storage result of a failed call on a plain file that a backend makes itself (a temporary file, a renaming), the
// same on both systems. As with the system's own storage calls, a known file-system error answers the storage result
// that carries its number in the low word; a malformed or too long name answers an invalid name, and a file that
// already exists a share violation (someone else has just made it). Any other error answers `otherwise`, the fault of
// the call that failed.
[[nodiscard]] Result StorageResultOf(Error error, Result otherwise);

class StreamBackend {
 public:
  virtual ~StreamBackend() = default;

  [[nodiscard]] virtual Result Read(void* buffer, size_t size, size_t* count) = 0;
  [[nodiscard]] virtual Result Write(const void* data, size_t size) = 0;
  [[nodiscard]] virtual Result Seek(uint64_t position) = 0;
};

enum class ElementOpening { kExisting, kReplace };

class StorageBackend : public std::enable_shared_from_this<StorageBackend> {
 public:
  virtual ~StorageBackend() = default;

  [[nodiscard]] virtual Result OpenStream(const std::u16string& name, ElementOpening how,
                                          std::shared_ptr<StreamBackend>* stream) = 0;
  [[nodiscard]] virtual Result OpenStorage(const std::u16string& name, ElementOpening how,
                                           std::shared_ptr<StorageBackend>* storage) = 0;
  [[nodiscard]] virtual Result List(std::vector<StorageElement>* elements) = 0;
  [[nodiscard]] virtual Result Rename(const std::u16string& name, const std::u16string& new_name) = 0;
  [[nodiscard]] virtual Result Destroy(const std::u16string& name) = 0;
};

// Destroying it closes the file without committing, and reverts every element that is still open.
class CompoundBackend {
 public:
  // kCreate takes the place of any file at the path; kCreateNew gives kStorageShareViolation when one is there.
  enum class Opening { kRead, kReadWrite, kCreate, kCreateNew };

  [[nodiscard]] static Result Open(std::string_view path, Opening how, std::unique_ptr<CompoundBackend>* file);
  virtual ~CompoundBackend() = default;

  virtual std::shared_ptr<StorageBackend> Root() = 0;
  [[nodiscard]] virtual Result Commit() = 0;
};

}  // namespace zrbond::platform
