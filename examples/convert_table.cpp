// Converts a table file from one format into another:
//
//   convert_table SOURCE SOURCE_TYPE TARGET TARGET_TYPE
//
// Progress and errors go to the standard error stream. The exit code is 0 on success, 1 on failure and 2 for a
// command line that it cannot take.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "tables/formats/table_converter.h"

namespace {

constexpr const char kUsage[] =
    "Usage: convert_table SOURCE SOURCE_TYPE TARGET TARGET_TYPE\n"
    "\n"
    "Types (read and written unless marked):\n"
    "   4  binary tables file, version 4 (read only)\n"
    "  24  binary tables file, version 5\n"
    "   6  table text, version 2\n"
    "   7  table text, version 3\n"
    "   8  table text, version 4\n"
    "   9  resource script (RC2), version 3\n"
    "  10  resource script (RC2), version 4\n"
    "  11  module resource, version 3 (read only)\n"
    "  12  module resource, version 4 (read only)\n"
    "  19  split form: .ztf body and .ztr string list, version 3 (written only)\n"
    "  20  split form, version 4; name the .ztr file\n"
    "  23  XML; reading takes the system.dtd beside the file (else the product's), writing the one in the\n"
    "      current folder\n";

bool ParseType(std::string_view text, zrbond::TableFileType* type) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *type = static_cast<zrbond::TableFileType>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zrbond::TableFileType source_type{};
  zrbond::TableFileType target_type{};
  if (argc != 5 || !ParseType(argv[2], &source_type) || !ParseType(argv[4], &target_type)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return zrbond::ConvertTable(argv[1], argv[3], source_type, target_type) ? 0 : 1;
}
