#include "tables/formats/carriers/memory_carrier.h"

#include <utility>

#include "platform/bytes.h"
#include "platform/resources.h"
#include "runtime/errors/guard.h"
#include "tables/formats/source_file.h"

namespace zrbond {
namespace {

class MemoryLineSource final : public TableLineSource {
 public:
  explicit MemoryLineSource(std::string_view text, platform::ResourceModule module = {})
      : module_(std::move(module)), unread_(UpToNul(text)) {}

 private:
  std::optional<std::string> ReadLine() override {
    std::string line;
    while (line.size() < kMaxTableLine) {
      if (unread_.empty()) return std::nullopt;
      const char byte = unread_.front();
      unread_.remove_prefix(1);
      if (byte == '\n') break;
      if (byte != '\r') line += byte;
    }
    return line;
  }

  platform::ResourceModule module_;  // keeps the text of a resource alive
  std::string_view unread_;
};

}  // namespace

std::unique_ptr<TableLineSource> OpenMemoryTable(std::string_view text) {
  return std::make_unique<MemoryLineSource>(text);
}

TableError OpenModuleTable(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source) {
  RETURN_IF_ERROR(CheckSourceExists(path, log));
  platform::ResourceModule module;
  if (module.Load(path) != platform::Error::kOk) return kTableBadHeader;
  const std::optional<ByteSpan> resource = module.FindData(kTableResourceName);
  if (!resource) return kTableBadHeader;
  *source = std::make_unique<MemoryLineSource>(AsText(*resource), std::move(module));
  return kTableOk;
}

}  // namespace zrbond
