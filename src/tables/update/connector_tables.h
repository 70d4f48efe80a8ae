// Gets one connector's tables, and merges them into a tables file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/table_database.h"
#include "tables/update/connector_ready.h"
#include "tables/update/tables_transaction.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// Asks the connector host module in `module_folder` for the tables. When that module is missing or has no text, they
// are read from the table resource of the connector's own module. The tables file must be closed; it is created when
// missing. `tracked_file` gets the file that the host module wants watched for changes, or the empty text.
//
// After a failure, which is logged, the tables are as they were. Returns 0, kTablesFileNotOpened, the host module's
// answer, or the error of reading, merging or writing.
TableError UpdateSystemFromConnector(const std::string& tables_path, const CategoryMask& mask,
                                     const CConnectorReady& ready, const std::string& module_folder,
                                     std::string* tracked_file, const Guid& class_id);

// The same for the connectors of one update, which keeps the tables open between them, so that the file is copied and
// written once for all rather than once for each. Each connector's changes are all kept or all left out: after a
// failed merge, those of the connectors merged before it since the last commit are made anew.
class TablesUpdateBatch {
 public:
  struct Request {
    const std::string& tables_path;
    const CategoryMask& mask;
    const CConnectorReady& ready;
    const std::string& module_folder;
  };

  explicit TablesUpdateBatch(const Request& request) : request_(request) {}
  TablesUpdateBatch(const TablesUpdateBatch&) = delete;
  TablesUpdateBatch& operator=(const TablesUpdateBatch&) = delete;
  // Keeps none of the changes that were not committed.
  ~TablesUpdateBatch();

  // As UpdateSystemFromConnector, but the changes reach the file only with Commit.
  TableError Update(const Guid& class_id, std::string* tracked_file);
  // Writes the tables, when a connector has changed them. After a failure, which is logged, none of the changes since
  // the last commit are kept.
  TableError Commit();
  // The connectors that the next Commit writes: those whose Update succeeded and that a failed merge after them did
  // not cost their place.
  const std::vector<Guid>& merged() const { return merged_; }

 private:
  TableError Merge(const Guid& class_id, TableDatabase& working);
  void Redo();

  Request request_;
  std::optional<TablesTransaction> transaction_;
  std::vector<Guid> merged_;  // since the last commit
};

}  // namespace zrbond
