// Remembers which connectors have been read, so that an update can skip those whose files have not changed.
//
// It is a text file beside the tables file with one line for each connector, ending in CR LF:
//
//   <write time><size> <class> <server path> <tracked file>
//
// Time and size are decimal and describe the tracked file, or the server when the line ends after the last blank.
#pragma once

#include <cstdint>

#include "platform/error.h"
#include "tables/table_errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrbond {

// The tables path with "caf" for its last three characters. None when it has no more than three.
std::optional<std::string> MakeArchiveName(std::string_view tables_path);

// Class texts are braced, and are compared without regard to case. The lines that were read, and those that CheckEntry
// rewrote, are kept apart from the entries that AddEntry makes, and are written before them.
class ConnectorArchive {
 public:
  enum class Check { kUnchanged, kChanged, kNotRegistered };

  // A file that cannot be read holds no lines, and every connector is then read again.
  void Read(const std::string& path);
  // Returns the system's error, if any.
  platform::Error Write(const std::string& path) const;

  // These three look at the kept lines only.
  bool Contains(std::string_view class_text) const;

  // Compares a connector's line with what is installed. A changed line is brought up to date at once, so a connector
  // that cannot be read is not tried again until it changes again.
  Check CheckEntry(std::string_view class_text);

  // Adds a line for the connector as it is now. `tracked_file` is empty when its server is the file to watch. Returns
  // 0, the registry's error, or kTableNotOpened when the file to watch does not open.
  TableError AddEntry(std::string_view tracked_file, std::string_view class_text);

  void RemoveLine(std::string_view class_text);

 private:
  std::vector<std::string>::const_iterator FindLine(std::string_view class_text) const;

  std::vector<std::string> kept_lines_;
  std::vector<std::string> new_entries_;
};

}  // namespace zrbond
