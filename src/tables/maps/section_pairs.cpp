/*
 * Pairs the sections of system A with those of system B. Both systems are read and stripped of
 * disabled sections first, so the later searches see just the enabled ones. Each section of A then
 * looks for its counterpart in B, and a general section of A also takes the sub-types of B that A
 * lacks. The pairs follow the order of A's sections.
 */
#include "tables/maps/section_pairs.h"

#include "tables/database/table_internals.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

constexpr uint16_t kGeneralSubType = 0;

bool ReadEnabledSections(TableDatabase& tables, int id, System* system) {
  if (ZRTBReadSystem(tables, id, system) != kTableOk) return false;
  std::erase_if(system->sections,
                [](const SectionRecord& section) { return !(section.SectionAttrib & kSectionEnabled); });
  return true;
}

// The first section of the same sub-type, or else the last general one.
const SectionRecord* FindCounterpart(const SectionRecord& section, const System& other) {
  if (const SectionRecord* same = FindSection(other, section.SectionType, section.SectionSubType)) return same;
  const SectionRecord* general = nullptr;
  for (const SectionRecord& candidate : other.sections) {
    if (candidate.SectionType == section.SectionType && candidate.SectionSubType == kGeneralSubType) {
      general = &candidate;
    }
  }
  return general;
}

// If A has sub-types 0 and 2 and B has 0 and 5, the section 0 of A pairs with 0 and, since A lacks
// 5, with 5; the section 2 of A falls back to 0 of B.
void AddPairsOf(const SectionRecord& section, const System& a, const System& b, std::vector<SectionPair>* pairs) {
  const uint16_t type = section.SectionType;
  if (const SectionRecord* counterpart = FindCounterpart(section, b)) {
    pairs->push_back({type, section.SectionID, counterpart->SectionID});
  }
  if (section.SectionSubType != kGeneralSubType) return;
  for (const SectionRecord& other : b.sections) {
    // A sub-type that A has too pairs through its own section. This also keeps the pair of the two
    // general sections from being added twice.
    if (other.SectionType == type && !FindSection(a, type, other.SectionSubType)) {
      pairs->push_back({type, section.SectionID, other.SectionID});
    }
  }
}

}  // namespace

std::vector<SectionPair> ZRTBListSectionPairs(TableDatabase& tables, int system_a, int system_b) {
  System a;
  System b;
  if (!ReadEnabledSections(tables, system_a, &a) || !ReadEnabledSections(tables, system_b, &b)) return {};
  std::vector<SectionPair> pairs;
  for (const SectionRecord& section : a.sections) AddPairsOf(section, a, b, &pairs);
  static_cast<void>(Require(tables, !pairs.empty(), kTableNoFieldMap));  // the answer tells; this sets the last error
  return pairs;
}

}  // namespace zrbond
