// A filters file, read as a session lists, loads and compiles the stored filters of a section.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "filters/compiled_filter.h"
#include "filters/user_filter.h"
#include "scratch_folder.h"

namespace {

constexpr int32_t kKeysTried = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zrbond::fuzz::ScratchFolder folder;
  const std::string path = folder.Write(zrbond::kFiltersFileName, data, size);
  zrbond::CompiledUserFilter compiled;
  compiled.filters_file_path.Assign(path);
  std::optional<zrbond::CZRUserFilterObj> first;
  for (int32_t key = 0; key < kKeysTried; ++key) {
    zrbond::CZRUserFilterObj filter;
    if (filter.Load(key, path) != 1) continue;
    std::string expression;
    filter.BuildExpressionText(&expression);
    filter.GetTypeText();
    filter.GetRelativeDateKind();
    filter.ReadFields(&expression, true);
    compiled.AddFilterKey(key);
    if (!first) first = std::move(filter);
  }
  compiled.Compile();
  // Each of these reads every record of the file.
  if (first) {
    first->ListFilters(first->paired_system_id, first->section_id, first->flag);
    first->FindFilterByName(first->paired_system_id, first->section_id, first->name, first->flag);
  }
  return 0;
}
