// One system of the tables, as handed to the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/memory.h"
#include "runtime/interface/runtime_object.h"
#include "runtime/memory/ref_counted.h"
#include "tables/table_records.h"
#include "zrbond/connectors.h"

namespace zrbond {

class CConnectorInfoAccessor;
class CSessionManager;

// Made with MakeRef, and to be adopted by the engine session's root rather than by a list, which it may outlive. Once
// it is invalid it touches neither the tables nor the sessions.
class CConnectorInfoImpl final : public IConnectorInfo, public CRuntimeObject {
 public:
  // `tables` is the global block that holds the engine's open TableDatabase.
  CConnectorInfoImpl(const SystemRecord& system, platform::GlobalHandle tables, CSessionManager& sessions);
  // Ends the information session, if this object began it.
  ~CConnectorInfoImpl() override;

  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetClsid(Guid* clsid) override;
  [[nodiscard]] Result GetSections(IConnectorSectionsList** sections) override;
  [[nodiscard]] Result SetEnabled(int32_t enable) override;
  [[nodiscard]] Result IsEnabled(uint32_t* enabled) override;
  void Release() override { references_.Release(this); }
  [[nodiscard]] Result GetInfoValue(uint32_t* value) override;
  [[nodiscard]] Result GetInfoVersion1(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) override;
  [[nodiscard]] Result GetInfoText(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetInfoVersion2(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) override;
  [[nodiscard]] Result GetInfoVersion3(uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d) override;
  [[nodiscard]] Result QueryInfo(uint32_t id, uint32_t* value, uint32_t* value2) override;
  [[nodiscard]] Result GetAttributes(uint32_t* attributes) override;
  [[nodiscard]] Result GetAttributesEx(uint32_t* attributes) override;

  uint32_t AddRef() { return references_.Add(); }

 private:
  // Begins the information session when none is open.
  [[nodiscard]] Result GetInfoAccessor(const CConnectorInfoAccessor** accessor);
  [[nodiscard]] Result FindInfoAccessor(const CConnectorInfoAccessor** accessor) const;
  [[nodiscard]] Result Ask(uint32_t id, uintptr_t* value);
  [[nodiscard]] Result GetVersion(uint32_t first_id, uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d);

  RefCount references_;
  CSessionManager& sessions_;
  platform::GlobalHandle tables_;
  std::u16string name_;
  std::optional<Guid> clsid_;
  Guid connector_;  // `clsid_`, or all zeros
  int16_t system_id_;
  uint32_t attributes_;
  uint32_t attributes_ex_;
  bool began_session_ = false;
};

}  // namespace zrbond
