// How the connector and section objects get at their system in the engine's open tables.
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "tables/shared_tables.h"
#include "tables/table_operations.h"

namespace zrbond {

// Runs `work` on the TableDatabase in the global block `tables`, and puts what it changed on the disk before it
// answers success. Without a block the result is `no_tables`.
template <typename Work>
[[nodiscard]] Result WithTables(platform::GlobalHandle tables, Result no_tables, Work&& work) {
  if (!tables) return no_tables;
  const LockedTables locked(tables);
  if (!locked.get()) return SE_E_MEMORY_LOCK_FAILED;
  return Guarded([&] {
    TableDatabase& database = *locked.get();
    const Result result = work(database);
    if (Failed(result)) return result;
    return ZRTBCommit(database) == kTableOk ? result : SE_E_CODE_15136;
  });
}

[[nodiscard]] inline Result ReadStoredSystem(TableDatabase& tables, int id, const LogSource& log, System* system) {
  const TableError error = ZRTBReadSystem(tables, id, system);
  if (error == kTableOk) return kOk;
  static_cast<void>(log.ErrorS("Cannot read the system record.", error));  // the caller hears SE_E_NOT_FOUND
  return SE_E_NOT_FOUND;
}

[[nodiscard]] inline Result WriteStoredSystem(TableDatabase& tables, int id, const System& system) {
  return ZRTBWriteSystem(tables, id, system) == kTableOk ? kOk : SE_E_CODE_15136;
}

// The attributes after a SetEnabled: only 1 enables.
constexpr uint32_t WithEnabledBit(uint32_t attributes, uint32_t bit, int32_t enable) {
  return enable == 1 ? attributes | bit : attributes & ~bit;
}

}  // namespace zrbond
