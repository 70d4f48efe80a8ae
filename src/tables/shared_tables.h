// The tables handle that the translator engine keeps in a global block, as this library borrows it.
#pragma once

#include "platform/memory.h"
#include "tables/table_database.h"

namespace zrbond {

// Keeps the block locked for a scope. A block too small for a whole handle is refused rather than read past its end.
class LockedTables {
 public:
  explicit LockedTables(platform::GlobalHandle block)
      : locked_(block),
        tables_(platform::GlobalBlockSize(block) >= sizeof(TableDatabase) ? locked_.as<TableDatabase>() : nullptr) {}

  // Null for a null block, one that cannot be locked, or one too small.
  TableDatabase* get() const { return tables_; }

 private:
  platform::LockedGlobal locked_;
  TableDatabase* tables_;
};

}  // namespace zrbond
