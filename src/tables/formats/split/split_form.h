// The split form, which prepares tables for translation: an RC2 body (".ztf") in which the names of systems, sections
// and fields stand as keys, and a string list (".ztr") of one line for each key with its name:
//
//   body:         "SYSTEM=2,1,1,""LOCALIZED_SYSTEM_NAME_2"",zrsdk,...\r\n",
//   string list:      LOCALIZED_SYSTEM_NAME_2      "Desk"
//
// A translated string list may lie in a folder whose path holds "rc." (such as rc.1033); its body is then in the folder
// where that part of the path begins. The test is a plain one on the whole folder, which stored pairs rely on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/temporary_file.h"
#include "tables/table_errors.h"
#include "tables/table_log.h"

namespace zrbond {

inline constexpr TableError kSplitFormFailed{1};
// Combined, though a file of the pair could only be opened for reading.
inline constexpr TableError kSplitFormReadOnly{16};

// The ".ztf" body that belongs to a string list.
std::string SplitBodyPath(std::string_view string_list_path);

// Writes the body and the string list of a binary tables file, as RC2 of version 3 or 4. `table_name` names the
// block, and is only taken for version 4. 0, or kSplitFormFailed after a failure reported on the standard error stream.
TableError SplitZtr(int version, const std::string& source, const std::string& string_list_path,
                    const std::string* table_name);

// Puts the names of a string list into its body, and converts the result into a new binary tables file, which the
// caller owns. 0, kSplitFormReadOnly or kSplitFormFailed.
TableError CombineZtr(const std::string& string_list_path, const TableLogFn& log, platform::TemporaryFile* tables_file);

// The parts of the two directions that work on single lines, whose line ends they keep.
namespace split_form {

class Separator {
 public:
  // The body line, after the string-list line (if any) has gone to `string_list`.
  std::string Separate(std::string_view line, std::string* string_list);

 private:
  std::string SeparateSystem(std::string_view line, std::string* string_list);
  std::string SeparateSection(std::string_view line, std::string* string_list);
  std::string SeparateField(std::string_view line, std::string* string_list);
  // Whether the key may stand for the name: it is new, or it already stands for the same name.
  bool Claim(const std::string& key, std::string_view name, std::string* string_list);

  std::string system_id_;
  std::string section_type_;
  std::string section_id_;
  std::unordered_map<std::string, std::string> names_;  // by key
};

class Combiner {
 public:
  // Takes the keys and names of a string list. The first entry of a key counts.
  void ReadStrings(std::string_view string_list);
  // The line with the name of its key in place of the key. A line without a key that the list has stays as it is.
  std::string Combine(std::string_view line) const;

 private:
  std::unordered_map<std::string, std::string> names_;  // by key
};

}  // namespace split_form

}  // namespace zrbond
