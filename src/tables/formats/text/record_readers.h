// Each of these reads the lines of one record from table text, checks it and stores it in the tables, in place of a
// record of the same id. They return 0, kTableTextRefused, or the error of the tables, and have reported any failure.
#pragma once

#include <cstdint>

#include "tables/formats/table_file_type.h"
#include "tables/formats/text/text_reader.h"

namespace zrbond {

TableError ZRTBUGetText3System(TextReader& reader);
// Only replaces a list of the same system and section.
TableError ZRTBUGetText3FieldList(TextReader& reader);
TableError ZRTBUGetText3FieldMap(TextReader& reader);
TableError ZRTBUGetText3CharMap(TextReader& reader);

}  // namespace zrbond
