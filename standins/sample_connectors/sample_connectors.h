// What the stand-ins, the tests and the demonstration know of the three sample connectors, beside their table texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond::standin {

// One choice of a fixed-list field. Choices of two connectors that share an id mean the same.
struct FixedValue {
  uint32_t id;
  std::string_view text;
};

// A field whose values come from a fixed list.
struct FixedList {
  std::string_view label;  // of the field
  std::array<FixedValue, 3> values;
};

// The position of each section in a connector's system record. Its section id is the position + 1.
struct SectionIndexes {
  int32_t addresses;
  int32_t appointments;
  int32_t todos;
  int32_t mail;
};

struct SampleConnector {
  std::string_view name;
  Guid class_id;
  std::string_view class_text;
  int16_t system_id;  // kept in any tables file that holds only sample connectors
  std::string_view table_file;
  SectionIndexes sections;
  FixedList category;  // a field of the addresses
};

// Selects component category 0, which all three implement.
inline constexpr CategoryMask kSampleCategories = {kCategoryMaskWords, {0x1}};

inline constexpr SampleConnector kDesk = {
    .name = "Desk",
    .class_id = {0x5A3C9E01, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}},
    .class_text = "{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3}",
    .system_id = 2,
    .table_file = "desk.txt",
    .sections = {.addresses = 0, .appointments = 1, .todos = 2, .mail = 3},
    .category = {"Category", {{{1, "Business"}, {2, "Personal"}, {3, "Family"}}}},
};

inline constexpr SampleConnector kPhone = {
    .name = "Phone",
    .class_id = {0x5A3C9E02, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}},
    .class_text = "{5A3C9E02-7B42-4D6F-8A15-C2E94F60B7D3}",
    .system_id = 3,
    .table_file = "phone.txt",
    .sections = {.addresses = 1, .appointments = 0, .todos = 2, .mail = 3},
    .category = {"Group", {{{1, "Work"}, {2, "Friends"}, {3, "Home"}}}},
};

inline constexpr SampleConnector kTablet = {
    .name = "Tablet",
    .class_id = {0x5A3C9E03, 0x7B42, 0x4D6F, {0x8A, 0x15, 0xC2, 0xE9, 0x4F, 0x60, 0xB7, 0xD3}},
    .class_text = "{5A3C9E03-7B42-4D6F-8A15-C2E94F60B7D3}",
    .system_id = 4,
    .table_file = "tablet.txt",
    .sections = {.addresses = 0, .appointments = 2, .todos = 1, .mail = 3},
    .category = {"Circle", {{{1, "Colleagues"}, {2, "Acquaintances"}, {3, "Relatives"}}}},
};

inline constexpr std::array<SampleConnector, 3> kSampleConnectors = {kDesk, kPhone, kTablet};

// Where the build has put the connector's table text: in the folder "connectors" beside this module.
std::string SampleTablePath(const SampleConnector& connector);
// The module beside them that holds Desk's text as its table resource. It is missing when the build had no Windows
// tools.
std::string SampleModulePath();

// Registers a class with its file, as an implementer of one component category.
platform::Error RegisterConnector(const Guid& class_id, std::string_view server_path, uint32_t category = 0);
platform::Error UnregisterConnector(const Guid& class_id);

// Registers all three with their table texts.
platform::Error RegisterSampleConnectors();

}  // namespace zrbond::standin
