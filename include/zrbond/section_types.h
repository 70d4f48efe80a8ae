// The types of sections. A section's type tells what its records are, and only sections of one type pair up.
// ISectionData::GetSectionId, IConnectorSection and the operations of ISyncEngine that take a `type` use these.
#pragma once

#include <cstdint>

namespace zrbond {

// Types 2, 5 and 8 exist too, without any standard fields.
inline constexpr uint16_t kSectionTypeAppointments = 0;
inline constexpr uint16_t kSectionTypeDatabases = 1;
inline constexpr uint16_t kSectionTypeAddresses = 3;
inline constexpr uint16_t kSectionTypeTodos = 4;
inline constexpr uint16_t kSectionTypeNotes = 6;
inline constexpr uint16_t kSectionTypeEmail = 7;
inline constexpr uint16_t kSectionTypeExpenses = 9;
// Types from this one on are a connector's own.
inline constexpr uint16_t kFirstCustomSectionType = 16384;

}  // namespace zrbond
