// Tables as an XML document: the systems with their sections, and the field list of each section. The format carries
// no field maps, character maps or header values. Its structure is that of system.dtd:
//
//   <SYSTEMS>
//     <SYSTEM SysID="2" SectionType="3,0" .../>
//     <SECTION SectionID="1" ...><FIELDLIST ...><FIELD .../>...</FIELDLIST></SECTION>
//     <SECTION .../>
//   </SYSTEMS>
//
// A document is read with no other file or address than its definition, which is handed to the parser as text, and
// with nothing that expands (see platform/xml_document.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_database.h"
#include "tables/table_errors.h"
#include "tables/table_log.h"

namespace zrbond {

// The definition comes from "system.dtd" beside the file, else from the product's folder. 0; kTableNotOpened when the
// file is missing or unreadable; kXmlNoDefinition; kTableBadHeader for a document that is malformed, invalid or asks
// for another definition; or the error of the first store into the tables, whose earlier systems stay.
TableError ReadXmlTable(const std::string& path, const TableLogFn& log, TableDatabase& tables);
// UTF-8 text, read against the built-in definition. A document without a document type declaration is not validated.
TableError ReadXmlTableFromMemory(std::string_view text, TableDatabase& tables);

// Writes the systems of the tables, validated against "system.dtd" in the current folder. 0; kXmlNoDefinition;
// kTableBadHeader when the document cannot be made, is not valid or cannot be written; or the error of reading a
// system.
TableError WriteXmlTable(TableDatabase& tables, const std::string& path, const TableLogFn& log);

inline constexpr TableError kXmlNoDefinition{18};

}  // namespace zrbond
