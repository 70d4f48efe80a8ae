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

  // After a failure there may be no sections and current_ may still be -1, which Current() cannot
  // index.
  bool constructed() const { return constructed_; }

  [[nodiscard]] Result GetFilterCount(uint32_t* count) override;
  [[nodiscard]] Result GetFilter(int32_t index, IFilter** filter) override;
  [[nodiscard]] Result RemoveFilter(int32_t index) override;
  [[nodiscard]] Result RemoveFilterByName(const Char* name) override;
  [[nodiscard]] Result RemoveAllFilters() override;
  [[nodiscard]] Result GetFilterByName(const Char* name, IFilter** filter) override;
  [[nodiscard]] Result GetFieldList(IConnectorFieldList** fields) override;
  [[nodiscard]] Result CreateFilter(const Char* name, IFilter** filter) override;
  [[nodiscard]] Result AddFilter(IFilter* filter) override;
  [[nodiscard]] Result SelectFilter(IFilter* filter) override;
  [[nodiscard]] Result SelectFilterByName(const Char* name) override;
  [[nodiscard]] Result GetSelectedFilterName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSelectedFilter(IFilter** filter) override;
  [[nodiscard]] Result SetFilteringEnabled(uint32_t enabled) override;
  [[nodiscard]] Result GetFilteringEnabled(uint32_t* enabled) override;
  [[nodiscard]] Result GetSectionCount(uint32_t* count) override;
  [[nodiscard]] Result SelectSection(int32_t index) override;
  [[nodiscard]] Result GetConnectorSection(uint32_t* index, IConnectorSection** section) override;
  // Changed filters take precedence, since writing them also stores the selection and the enabled
  // state. Changed settings alone leave the filters file as it is, and with no change nothing is
  // written.
  [[nodiscard]] Result Save() override;
  void Release() override { delete this; }

  // The filters file of a configuration.
  static std::string FiltersFilePath(const CConfigurationMgr& configuration);

 private:
  // The pointers in names refer to objects owned by filters, so the two must change together.
  // selected is an index into filters, or -1 for none.
  struct FilterSection {
    uint16_t id = 0;
    std::vector<std::unique_ptr<CFilterImpl>> filters;
    int32_t selected = -1;
    std::map<std::string, CFilterImpl*> names;  // the first filter of each name
  };

  [[nodiscard]] Result Construct(const System& main_system);
  [[nodiscard]] Result LoadFieldList();
  [[nodiscard]] Result LoadFilters();
  [[nodiscard]] Result CheckUsable() const;
  // Needs current_ to be in range: Construct sets it to 0 once a section exists, and SelectSection
  // checks each new value.
  FilterSection& Current() { return sections_[current_]; }
  [[nodiscard]] Result HandOutCopy(const CFilterImpl& filter, IFilter** out);
  void RemoveAt(size_t index);
  [[nodiscard]] Result SelectByUtf8Name(const std::string& name);
  CZRUserFilterObj NewStore() const;
  [[nodiscard]] Result SaveAllFilters();
  // Finds the selected filter's key by looking up its name in the filters file, so it relies on
  // that filter being stored there already.
  [[nodiscard]] Result SaveSelection();
  void StoreEnabledState();
  // The profile has a fixed number of selection rows, one for each section position. Later
  // sections can hold filters, but their selection is not kept.
  bool HasSelectionRow() const { return current_ < kFilterSelectionRows; }

  // Null until LoadFieldList finds a list. Shared with every filter made here.
  SharedFieldRecords fields_;
  CConnectorRecordHolder partner_;
  int32_t field_list_number_ = -1;
  // Picks the main section and, through ProfileNumber, the profile that is loaded and saved.
  int32_t section_index_;
  int32_t section_type_ = -1;
  int32_t current_ = -1;
  int16_t partner_system_id_;
  // Inverted against the interface: 0 means filtering is on.
  uint32_t disabled_ = 1;
  bool filters_changed_ = false;
  bool settings_changed_ = false;
  bool constructed_ = false;
  // Held by reference and not owned.
  CConfigurationMgr& configuration_;
  std::vector<FilterSection> sections_;
  SharedResourcer resourcer_;
};

}  // namespace zrbond
