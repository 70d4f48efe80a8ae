// The sections of a connector, as handed to the host.
//
// `tables` is the global block that holds the engine's open TableDatabase. These objects do not own it, and leave it
// alone once they are invalid.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/memory.h"
#include "runtime/interface/runtime_object.h"
#include "tables/whole_records.h"
#include "zrbond/connectors.h"

namespace zrbond {

class CConnectorSectionImpl final : public IConnectorSection, public CRuntimeObject {
 public:
  // Copies `section`.
  CConnectorSectionImpl(int system_id, const SectionRecord& section, platform::GlobalHandle tables)
      : system_id_(system_id), section_(section), tables_(tables) {}

  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSectionType(uint32_t* type, uint32_t* subtype) override;
  [[nodiscard]] Result GetAccessType(uint32_t* access_type) override;
  [[nodiscard]] Result GetFields(IConnectorFieldList** fields) override;
  [[nodiscard]] Result SetEnabled(int32_t enable) override;
  [[nodiscard]] Result IsEnabled(uint32_t* enabled) override;
  void Release() override { delete this; }
  [[nodiscard]] Result GetAttributes(uint32_t* attributes) override;
  [[nodiscard]] Result GetCustomGuid(Guid* guid) override;

 private:
  int system_id_;
  SectionRecord section_;
  platform::GlobalHandle tables_;
};

// The sections that it hands out are its children.
class CConnectorSectionsListImpl final : public IConnectorSectionsList, public CRuntimeObject {
 public:
  CConnectorSectionsListImpl(System system, platform::GlobalHandle tables)
      : system_(std::move(system)), tables_(tables) {}

  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, IConnectorSection** section) override;
  void Release() override { delete this; }

 private:
  System system_;
  platform::GlobalHandle tables_;
};

}  // namespace zrbond
