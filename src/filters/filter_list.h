// The stored filters of one section pair, as handed to the host.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connectors/configuration/configuration_manager.h"
#include "connectors/configuration/connector_record_holder.h"
#include "filters/filter.h"
#include "runtime/interface/runtime_object.h"
#include "runtime/profile/profile.h"
#include "zrbond/filters.h"

namespace zrbond {

// The filters belong to the partner's sections of the pair's section type, each a "filter section" with filters and a
// selection of its own. All share the field list of the first.
class CFilterListImpl final : public IFilterList, public CRuntimeObject {
 public:
  // Check constructed() before handing the list out.
  CFilterListImpl(int32_t section_index, CConfigurationMgr& configuration, const System& main_system,
                  int16_t partner_system_id);
  ~CFilterListImpl() override = default;

  bool constructed() const { return constructed_; }

  Result GetFilterCount(uint32_t* count) override;
  Result GetFilter(int32_t index, IFilter** filter) override;
  Result RemoveFilter(int32_t index) override;
  Result RemoveFilterByName(const Char* name) override;
  Result RemoveAllFilters() override;
  Result GetFilterByName(const Char* name, IFilter** filter) override;
  Result GetFieldList(IConnectorFieldList** fields) override;
  Result CreateFilter(const Char* name, IFilter** filter) override;
  Result AddFilter(IFilter* filter) override;
  Result SelectFilter(IFilter* filter) override;
  Result SelectFilterByName(const Char* name) override;
  Result GetSelectedFilterName(Char* buffer, int32_t* size) override;
  Result GetSelectedFilter(IFilter** filter) override;
  Result SetFilteringEnabled(uint32_t enabled) override;
  Result GetFilteringEnabled(uint32_t* enabled) override;
  Result GetSectionCount(uint32_t* count) override;
  Result SelectSection(int32_t index) override;
  Result GetConnectorSection(uint32_t* index, IConnectorSection** section) override;
  Result Save() override;
  void Release() override { delete this; }

  // The filters file of a configuration.
  static std::string FiltersFilePath(const CConfigurationMgr& configuration);

 private:
  struct FilterSection {
    uint16_t id = 0;
    std::vector<std::unique_ptr<CFilterImpl>> filters;
    int32_t selected = -1;
    std::map<std::string, CFilterImpl*> names;  // the first filter of each name
  };

  Result Construct(const System& main_system);
  Result LoadFieldList();
  Result LoadFilters();
  Result CheckUsable() const;
  FilterSection& Current() { return sections_[current_]; }
  Result HandOutCopy(const CFilterImpl& filter, IFilter** out);
  void RemoveAt(size_t index);
  Result SelectByUtf8Name(const std::string& name);
  CZRUserFilterObj NewStore() const;
  Result SaveAllFilters();
  Result SaveSelection();
  void StoreEnabledState();
  bool HasSelectionRow() const { return current_ < kFilterSelectionRows; }

  SharedFieldRecords fields_;
  CConnectorRecordHolder partner_;
  int32_t field_list_number_ = -1;
  int32_t section_index_;
  int32_t section_type_ = -1;
  int32_t current_ = -1;
  int16_t partner_system_id_;
  uint32_t disabled_ = 1;
  bool filters_changed_ = false;
  bool settings_changed_ = false;
  bool constructed_ = false;
  CConfigurationMgr& configuration_;
  std::vector<FilterSection> sections_;
  SharedResourcer resourcer_;
};

}  // namespace zrbond
