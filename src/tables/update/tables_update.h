// Brings a tables file in line with the connectors that are installed.
#pragma once

#include <cstdint>

#include "tables/table_errors.h"

#include <string>

#include "tables/update/connector_ready.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"
#include "zrbond/sync_callback.h"

namespace zrbond {

struct TranslatorContext;

// Told how an update goes: a kTablesProgress code, two zeros and the caller's context. Its answer is not used.
using TablesProgressFn = Result(ZRBOND_CDECL*)(uint32_t code, uint32_t, uint32_t, TranslatorContext* context);

// Merges the tables of every connector of the mask's categories that is new, or whose module has changed, into the
// tables file, which is created when missing. Then removes the connectors that are uninstalled or outside the mask and
// compacts the file. Field maps follow their connector's changed field lists. What was read is remembered in an archive
// beside the tables file (see ConnectorArchive), which is disregarded when that file has gone.
//
// Nobody else may have the tables file open. `progress` may be null; `context` is only handed back to it.
//
// A connector that cannot be read or merged is logged and left as it was, and does not fail the update. Returns 0 or a
// legacy number: 15133 for a null mask and 15011 for a path that cannot have an archive and a backup beside it, both
// with nothing changed; 15009 when there is no tables file and no connector to make one from; else the failure of
// finding the connectors or of rewriting the tables.
TableError UpdateTablesFromConnectors(const CategoryMask* mask, TablesProgressFn progress, const CConnectorReady* ready,
                                      const std::string& tables_path, TranslatorContext* context);

}  // namespace zrbond
