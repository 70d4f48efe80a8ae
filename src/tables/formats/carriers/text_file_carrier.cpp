#include "tables/formats/carriers/text_file_carrier.h"

#include <utility>

#include "runtime/errors/guard.h"
#include "tables/formats/carriers/file_line_source.h"

namespace zrbond {
namespace {

class TextFileLineSource final : public FileLineSource {
 public:
  using FileLineSource::FileLineSource;

 private:
  std::optional<std::string> ReadLine() override {
    const std::optional<std::string> line = ReadStoredLine();
    if (!line) return std::nullopt;
    return ToUtf8(*line);
  }
};

}  // namespace

TableError OpenTextTable(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source) {
  auto file = std::make_unique<TextFileLineSource>(path, log);
  RETURN_IF_ERROR(file->Open());
  *source = std::move(file);
  return kTableOk;
}

}  // namespace zrbond
