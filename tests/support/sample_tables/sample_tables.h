// A tables file that holds the three sample connectors. Link the library sample_tables.
//
// A test that runs the tables update itself takes a private registry instead, calls standin::RegisterSampleConnectors
// and has its program load connector_host.
#pragma once

#include <string>
#include <string_view>

#include "sample_connectors/sample_connectors.h"

namespace zrbond::test {

// Makes "Tables.ztb" in an existing folder and returns its path. It has no main system and no field maps yet, and
// needs neither the registry nor the connector host. Any error fails the test.
std::string MakeSampleTables(std::string_view folder);

}  // namespace zrbond::test
