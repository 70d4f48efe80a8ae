// Gets one connector's tables, and merges them into a tables file.
#pragma once

#include <cstdint>
#include <string>

#include "tables/update/connector_ready.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// Asks the connector host module in `module_folder` for the tables. When that module is missing or has no text, they
// are read from the table resource of the connector's own module. The tables file must be closed; it is created when
// missing. `tracked_file` gets the file that the host module wants watched for changes, or the empty text.
//
// After a failure, which is logged, the tables are as they were. Returns 0, kTablesFileNotOpened, the host module's
// answer, or the error of reading, merging or writing.
int32_t UpdateSystemFromConnector(const std::string& tables_path, const CategoryMask& mask,
                                  const CConnectorReady& ready, const std::string& module_folder,
                                  std::string* tracked_file, const Guid& class_id);

}  // namespace zrbond
