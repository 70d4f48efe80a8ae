// The parser of table text, the readable form of the tables. The text is a row of blocks, each begun by a TYPE line:
//
//   TYPE=SYSTEM, TYPE=FIELDS, TYPE=MAPS   then COUNT=n and n records
//   TYPE=CHARMAP                          the same, but optional
//   TYPE=TABLE                            in version 4: the values of the header
//
// The text does not state its version (2, 3 or 4), so the caller does.
#pragma once

#include <cstdint>

#include "tables/formats/carriers/line_source.h"
#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// Stops at the first fault, which it reports; the records before it stay stored. Returns 0, kTableTextRefused for a
// malformed record, kTableBadHeader for a fault between the records, or the error of storing a record.
TableError ParseTableText(TableDatabase& tables, TableLineSource& source, int version, const TableLogFn& log);

}  // namespace zrbond
