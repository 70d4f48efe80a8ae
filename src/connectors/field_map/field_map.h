// The host's editable view of a section pair's field map.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "connectors/configuration/configuration_manager.h"
#include "connectors/sessions/session_manager.h"
#include "runtime/interface/runtime_object.h"
#include "tables/table_operations.h"
#include "valuemaps/fixed_list_values_manager.h"
#include "zrbond/field_map.h"

namespace zrbond {

// Works on copies of the two field lists, whose map links are the pairing. It borrows the tables and the two managers
// from the engine session, and touches none of them once it is invalid.
class CFieldMapImpl final : public IFieldMap, public CRuntimeObject {
 public:
  // `tables` is the global block of the open TableDatabase, and `section` an index into the main system's sections.
  CFieldMapImpl(platform::GlobalHandle tables, int32_t section, CConfigurationMgr& configuration,
                CSessionManager& sessions);

  // Reads the pair's systems, lists and map. A pair without a map gets a stored copy of its base map. With `refresh`,
  // connectors whose fields can change are asked for them.
  [[nodiscard]] Result Load(bool refresh);

  // Matches the values of each paired fixed-list field that has no value map yet, and saves the value maps.
  [[nodiscard]] Result BuildDefaultValueMaps();

  [[nodiscard]] Result ResetToDefault() override;
  [[nodiscard]] Result GetMatchingSectionCount(int32_t* count) override;
  [[nodiscard]] Result SelectSectionB(int32_t n) override;
  [[nodiscard]] Result GetSectionB(int32_t* index, IConnectorSection** section) override;
  [[nodiscard]] Result GetSectionA(IConnectorSection** section) override;
  [[nodiscard]] Result IsComplete(int32_t* complete) override;
  [[nodiscard]] Result GetFieldListA(IConnectorFieldList** fields) override;
  [[nodiscard]] Result GetFieldListB(IConnectorFieldList** fields) override;
  [[nodiscard]] Result MapField(IConnectorField* a, IConnectorField* b) override;
  [[nodiscard]] Result UnmapField(IConnectorField* a) override;
  [[nodiscard]] Result QueryFieldValues(IConnectorField* field, IFieldValueList** values) override;
  [[nodiscard]] Result BuildValueMap(IConnectorField* a) override;
  [[nodiscard]] Result SetValueMatch(IConnectorField* a, const Char* value, const Char* partner_value) override;
  [[nodiscard]] Result GetMatchedValues(IConnectorField* a, const Char* value, IFieldValueList** values) override;
  [[nodiscard]] Result GetMappedIndex(IConnectorField* a, int32_t* index) override;
  [[nodiscard]] Result Save(int32_t* saved) override;
  void Release() override { delete this; }

 private:
  struct Side {
    System system;
    int32_t section_index = -1;
    int list_index = kNoTableId;  // in the tables; kNoTableId when the section has no field list
    FieldList list;
    bool list_changed = false;  // the connector has reported other fields than the tables held

    const SectionRecord& section() const { return system.sections[section_index]; }
    bool has_list() const { return list_index != kNoTableId; }
    MapEnd map_end() const { return MakeMapEnd(system.head.SysID, section().SectionID); }
    void ReadList(TableDatabase& tables);
  };

  // A map of the tables, turned to run from A to B.
  struct StoredMap {
    MapConfigRecord config{};
    FieldMap record;
  };

  // field_map.cpp: what the host reads and edits.
  [[nodiscard]] Result CheckLoaded() const;
  [[nodiscard]] Result CheckUsable(bool arguments_given) const;
  [[nodiscard]] static Result Locate(const Side& side, IConnectorField* field, size_t* index);
  [[nodiscard]] Result GiveSection(const Side& side, IConnectorSection** section);
  [[nodiscard]] Result GiveFieldList(const Side& side, IConnectorFieldList** fields) const;
  std::vector<int32_t> MatchingSectionsOfB() const;
  bool CheckComplete();

  // field_map_storage.cpp: the tables and the profile.
  template <typename Work>
  [[nodiscard]] Result WithTables(Work work);
  [[nodiscard]] Result LoadSideA(TableDatabase& tables);
  [[nodiscard]] Result LoadSideB(TableDatabase& tables);
  int FindOrCreateMap(TableDatabase& tables) const;
  [[nodiscard]] Result ReadMap(TableDatabase& tables, int id);
  void ApplyMap(TableDatabase& tables, const FieldMap& map);
  [[nodiscard]] Result BuildDefaultPairing();
  bool WriteMap(TableDatabase& tables);
  bool RewriteStoredMap(TableDatabase& tables);
  bool AddDefaultMap(TableDatabase& tables);
  [[nodiscard]] Result MarkProfileChanged() const;

  // field_map_connectors.cpp: what needs the connectors, and the value maps.
  [[nodiscard]] Result RefreshConnectorFields();
  [[nodiscard]] Result RefreshSide(Side& side, Side& other, std::string_view connector_text);
  CFixedListValuesManager& GetValuesManager();
  [[nodiscard]] Result CheckFixedListField(IConnectorField* field) const;
  [[nodiscard]] Result LocateFixedListField(IConnectorField* a, size_t* index) const;
  [[nodiscard]] Result CheckFixedListPartner(size_t a) const;
  [[nodiscard]] Result QueryValues(const FieldRecord& field, IFieldValueList** values);
  [[nodiscard]] Result RebuildValueMap(size_t a);
  void DropValueMap(size_t a);

  platform::GlobalHandle tables_;
  CConfigurationMgr& configuration_;
  CSessionManager& sessions_;
  Side a_;
  Side b_;
  std::optional<StoredMap> stored_;
  std::optional<CFixedListValuesManager> values_;  // loaded on first use
};

}  // namespace zrbond
