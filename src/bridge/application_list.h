// The list of the systems in the tables that the translator can work with.
#pragma once

#include <cstdint>
#include <string>

#include "peers/translator_entry_points.h"
#include "platform/memory.h"

namespace zrbond {

struct SystemRecord;

// Lists every system that may be paired and whose translator file exists, in the order of their ids. `tables` is the
// translator's open tables block; when it is null, "tables.ztb" in `folder` is opened instead.
//
// On success *list is an unlocked block of *count TranslatorApplicationEntry, which the caller frees. Otherwise both
// are 0 and the answer is kNoFolder, kOutOfMemory, kSystemUnreadable, kNoApplications, or the
// error of opening the tables.
TranslatorCode BuildApplicationListFromTables(const char* folder, platform::GlobalHandle tables,
                                              platform::GlobalHandle* list, int32_t* count);

// The name by which the engine asks for that list.
inline TranslatorCode GetApplicationList(const char* folder, platform::GlobalHandle tables,
                                         platform::GlobalHandle* list, int32_t* count) {
  return BuildApplicationListFromTables(folder, tables, list, count);
}

// Where the translator file of `system` lies: beside its registered connector module, or in `folder` when it uses the
// connector host module or is not registered.
std::string GetSdkConnectorFolder(const SystemRecord& system, const std::string& folder);

}  // namespace zrbond
