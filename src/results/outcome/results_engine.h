// What the outcome of stored runs needs of the engine session that hands it out. The session supplies it; it must stay
// alive while a status, a result or a summary is in use, and answers SE_E_NOT_INITIALIZED once it has shut down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "peers/field_definition.h"
#include "zrbond/base.h"

namespace zrbond {

class ResultsEngine {
 public:
  virtual ~ResultsEngine() = default;

  [[nodiscard]] virtual Result GetSectionCount(int32_t* count) = 0;
  // The type and sub-type of the session's section `index`, as a run stores them.
  [[nodiscard]] virtual Result GetSectionIds(int32_t index, int32_t* section, int32_t* subsection) = 0;

  // The definitions of `system`'s fields in the section of that type and sub-type, mapped to `layout_system`, and the
  // latter's system number (kNoSystemNumber when it is unknown).
  [[nodiscard]] virtual Result BuildFieldDefinitions(const Guid& system, const Guid& layout_system, int32_t section,
                                                     int32_t subsection, std::vector<FieldDefinition>* definitions,
                                                     uint16_t* layout_system_number) = 0;

  // The folder beside the profile, with its closing separator.
  virtual std::string ProfileFolder() = 0;
};

inline constexpr uint16_t kNoSystemNumber = 0xFFFF;

}  // namespace zrbond
