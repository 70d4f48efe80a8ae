// A private copy of one system of the tables, to be read without keeping the tables open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/memory.h"
#include "tables/whole_records.h"
#include "zrbond/base.h"

namespace zrbond {

class TableDatabase;

// What the getters point to lives until the next load or Reset.
class CConnectorRecordHolder {
 public:
  // A failed load leaves the holder empty: SE_E_CODE_15317 when the tables cannot be opened or locked, SE_E_CODE_15348
  // when they hold no such system or it cannot be read. For the first, nobody else may have the file open.
  [[nodiscard]] Result LoadFromFile(const std::string& tables_path, int system_id);
  // `tables` is a global block that holds an open TableDatabase.
  [[nodiscard]] Result LoadFromHandle(platform::GlobalHandle tables, int system_id);
  void Reset() { system_.reset(); }

  // Null when the holder is empty.
  const System* system() const { return system_ ? &*system_ : nullptr; }

  // An empty holder gives SE_E_NO_SYSTEM_RECORD; GetRecordSize alone gives SE_E_CONNECTOR_MISMATCH.
  [[nodiscard]] Result GetRecord(const System** record) const;
  [[nodiscard]] Result GetRecordSize(uint32_t* size) const;
  [[nodiscard]] Result GetSectionCount(uint32_t* count) const;
  [[nodiscard]] Result GetSection(int32_t index, const SectionRecord** section) const;

 private:
  [[nodiscard]] Result Load(TableDatabase& tables, int system_id);

  std::optional<System> system_;
};

}  // namespace zrbond
