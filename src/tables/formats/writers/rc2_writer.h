// The writer of the resource-script form (RC2): table text as the string literals of an RCDATA block, which a resource
// compiler turns into the table resource of a module (see carriers/rc2_carrier.h for the layout).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_database.h"
#include "tables/table_errors.h"
#include "tables/table_log.h"

namespace zrbond {

// What the RC2 writer returns for any failure, once it has reported it.
inline constexpr TableError kRc2WriteFailed{-1};
// What a failed write is reported with.
inline constexpr TableError kRc2WriteError{4006};

// The RC2 form of table text whose lines end in CR LF. Version 4 adds the block of enabled products, which holds the
// value of the text's ENABLEDPRODUCTS line as it stands.
std::string WrapTextAsRc2(std::string_view text, std::string_view table_name, int version);

// Writes the tables as RC2 of version 3 or 4. 0; the error of the text dump; or kRc2WriteFailed.
TableError WriteRc2Table(TableDatabase& tables, const std::string& path, int version, std::string_view table_name,
                         const TableLogFn& log);

}  // namespace zrbond
