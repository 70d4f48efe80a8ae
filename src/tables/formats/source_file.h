// The first step of every reader of table files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "tables/table_errors.h"
#include "tables/table_log.h"

namespace zrbond {

// Reports a missing file and returns kTableNotOpened for it.
inline TableError CheckSourceExists(const std::string& path, const TableLogFn& log) {
  if (platform::PathExists(path)) return kTableOk;
  Report(log, kTableLogError, "File \"" + path + "\" not found.");
  return kTableNotOpened;
}

}  // namespace zrbond
