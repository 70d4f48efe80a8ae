// The filters of a section pair: which records a synchronization carries.
//
// A section pair has one filter list. Its filters belong to the sections of the partner connector that have the pair's
// section type (the list's "sections"); each of those sections has its own filters and its own selected filter. A
// filter is a named set of conditions joined by one logic: all must hold (AND) or any (OR). A condition tests one
// field with an operator and zero, one or two values. During a run, only records that the selected filter of the
// synchronized section lets through are carried, and only while filtering is switched on.
//
// Everything works on copies: a filter or condition that an operation hands out belongs to the caller, who releases
// it, and changes to it reach the list only when the caller hands it back (IFilterList::AddFilter,
// IFilter::AddCondition). The list reaches the filters file and the pair's settings only through IFilterList::Save.
//
// Texts go out as UTF-16, by the rules of connector_fields.h. Names and values are kept as UTF-8; a filter's name has
// at least one character and at most 64 bytes of UTF-8 (SE_E_FILTER_NAME_TOO_LONG). Once the session has shut down, or
// the object that handed an object out is gone, its operations give SE_E_INVALID_OBJECT_STATE.
#pragma once

#include <cstdint>

#include "zrbond/base.h"
#include "zrbond/connector_fields.h"
#include "zrbond/connectors.h"

namespace zrbond {

// The operators of a condition. Which a field allows depends on its FieldTypeCode: text-like types (text, multi-line,
// special text, phone, recipients, attendees) 0 to 7 and 40 to 45; boolean 28, 29; date 8 to 14; time 15 to 21;
// number 22 to 27; attachments 30 to 39. Binary and recurrence fields have none.
//
// Values: dates are "YYYYMMDD" or "TODAY" (also the display word for today, "today" in English); times are "HHMM" or
// "HHMMSS", or "NOW" ("now"); numbers and sizes are decimal integers; an extension list is extensions without their
// full stop, separated by ';' ("doc;pdf"). A range takes two values, the second not before the first.
enum FilterOperatorCode : uint32_t {
  kFilterTextStartsWith = 0,
  kFilterTextContains = 1,
  kFilterTextNotContains = 2,
  kFilterTextEquals = 3,
  kFilterTextNotEquals = 4,
  kFilterTextEmpty = 5,
  kFilterTextNotEmpty = 6,
  kFilterTextBetween = 7,
  kFilterDateEquals = 8,
  kFilterDateNotEquals = 9,
  kFilterDateAfter = 10,
  kFilterDateBefore = 11,
  kFilterDateOnOrAfter = 12,
  kFilterDateOnOrBefore = 13,
  kFilterDateBetween = 14,
  kFilterTimeEquals = 15,
  kFilterTimeNotEquals = 16,
  kFilterTimeAfter = 17,
  kFilterTimeBefore = 18,
  kFilterTimeOnOrAfter = 19,
  kFilterTimeOnOrBefore = 20,
  kFilterTimeBetween = 21,
  kFilterNumberEquals = 22,
  kFilterNumberNotEquals = 23,
  kFilterNumberLess = 24,
  kFilterNumberGreater = 25,
  kFilterNumberLessOrEqual = 26,
  kFilterNumberGreaterOrEqual = 27,
  kFilterIsTrue = 28,
  kFilterIsFalse = 29,
  kFilterAttachmentsNotEmpty = 30,
  kFilterAttachmentsEmpty = 31,
  kFilterExtensionsInList = 32,
  kFilterExtensionsNotInList = 33,
  kFilterAttachmentsSizeEquals = 34,
  kFilterAttachmentsSizeNotEquals = 35,
  kFilterAttachmentsSizeLess = 36,
  kFilterAttachmentsSizeGreater = 37,
  kFilterAttachmentsSizeLessOrEqual = 38,
  kFilterAttachmentsSizeGreaterOrEqual = 39,
  kFilterTextSizeEquals = 40,
  kFilterTextSizeNotEquals = 41,
  kFilterTextSizeLess = 42,
  kFilterTextSizeGreater = 43,
  kFilterTextSizeLessOrEqual = 44,
  kFilterTextSizeGreaterOrEqual = 45,
  kFilterNoOperator = 0xFFFFFFFF,
};

// The bit of the first sync option word (ISyncEngine::SetSyncOptions) that IFilterList::Save sets while filtering is
// switched on.
inline constexpr uint32_t kOption1Filtering = 0x200000;

// Values of IFilter::GetLogic. Any value but 0 joins with OR.
inline constexpr uint32_t kFilterLogicAnd = 0;
inline constexpr uint32_t kFilterLogicOr = 1;

// One test of one field.
class IFilterCondition {
 public:
  // A copy of the condition, which the caller releases.
  [[nodiscard]] virtual Result Clone(IFilterCondition** copy) = 0;
  // The field that the condition tests. The caller releases it.
  [[nodiscard]] virtual Result GetField(IConnectorField** field) = 0;
  // The codes that the field allows. `*count` is the room in `codes` and becomes the number of codes; when the room
  // is too small nothing is written and the result is still 0, so ask with a null array first.
  [[nodiscard]] virtual Result GetAvailableOperators(int32_t* count, uint32_t* codes) = 0;
  // Sets the operator and drops the values. SE_E_FILTER_BAD_OPERATOR for a code that the field does not allow.
  [[nodiscard]] virtual Result SetOperator(uint32_t code) = 0;
  // kFilterNoOperator when none is set.
  [[nodiscard]] virtual Result GetOperator(uint32_t* code) = 0;
  // Replaces the values, which must suit the operator: SE_E_FILTER_TOO_FEW_VALUES, SE_E_FILTER_TOO_MANY_VALUES,
  // SE_E_FILTER_BAD_VALUE (also for a value that holds the character U+0008), and SE_E_FILTER_TOO_LONG when the
  // condition would read longer than 256 bytes. A failure keeps the values that were set before.
  [[nodiscard]] virtual Result SetValues(int32_t count, const Char** values) = 0;
  [[nodiscard]] virtual Result GetValueCount(uint32_t* count) = 0;
  [[nodiscard]] virtual Result GetValue(int32_t index, Char* buffer, int32_t* size) = 0;
  virtual void Release() = 0;

 protected:
  ~IFilterCondition() = default;
};

// A named set of conditions.
class IFilter {
 public:
  // A copy of the filter, which the caller releases.
  [[nodiscard]] virtual Result Clone(IFilter** copy) = 0;
  [[nodiscard]] virtual Result GetConditionCount(uint32_t* count) = 0;
  // A copy of a condition.
  [[nodiscard]] virtual Result GetCondition(int32_t index, IFilterCondition** condition) = 0;
  // A new condition on a field of the list's field list (IFilterList::GetFieldList), with the field type's default
  // operator. It is not part of the filter until AddCondition. SE_E_NOT_FOUND for a field of another list,
  // SE_E_FILTER_BAD_TYPE for a binary field.
  [[nodiscard]] virtual Result CreateCondition(IConnectorField* field, IFilterCondition** condition) = 0;
  // The same for the field with that map code.
  [[nodiscard]] virtual Result CreateConditionByMapCode(uint32_t map_code, IFilterCondition** condition) = 0;
  // Adds a copy. SE_E_DUPLICATE_CONDITION when the filter has an equal condition already.
  [[nodiscard]] virtual Result AddCondition(IFilterCondition* condition) = 0;
  [[nodiscard]] virtual Result GetName(Char* buffer, int32_t* size) = 0;
  // Renaming a filter that a list holds does not rename it there; hand it back with IFilterList::AddFilter.
  [[nodiscard]] virtual Result SetName(const Char* name) = 0;
  [[nodiscard]] virtual Result RemoveCondition(int32_t index) = 0;
  // Removes the first condition that equals this one. SE_E_NULL_POINTER when there is none.
  [[nodiscard]] virtual Result RemoveMatchingCondition(IFilterCondition* condition) = 0;
  [[nodiscard]] virtual Result RemoveAllConditions() = 0;
  // kFilterLogicAnd or kFilterLogicOr.
  [[nodiscard]] virtual Result SetLogic(uint32_t logic) = 0;
  [[nodiscard]] virtual Result GetLogic(uint32_t* logic) = 0;
  virtual void Release() = 0;

 protected:
  ~IFilter() = default;
};

// The stored filters of a section pair, from ISyncEngine::GetFilterList. Operations on filters work on the current
// section (SelectSection; the first at the start).
class IFilterList {
 public:
  [[nodiscard]] virtual Result GetFilterCount(uint32_t* count) = 0;
  // Copies of the filters. SE_E_NOT_FOUND for a name that no filter has.
  [[nodiscard]] virtual Result GetFilter(int32_t index, IFilter** filter) = 0;
  [[nodiscard]] virtual Result RemoveFilter(int32_t index) = 0;
  [[nodiscard]] virtual Result RemoveFilterByName(const Char* name) = 0;
  [[nodiscard]] virtual Result RemoveAllFilters() = 0;
  [[nodiscard]] virtual Result GetFilterByName(const Char* name, IFilter** filter) = 0;
  // The fields that conditions can test. The caller releases the list.
  [[nodiscard]] virtual Result GetFieldList(IConnectorFieldList** fields) = 0;
  // A new, empty filter with that name, which is not part of the list until AddFilter. SE_E_FILTER_NAME_IN_USE when the
  // section has a filter of that name.
  [[nodiscard]] virtual Result CreateFilter(const Char* name, IFilter** filter) = 0;
  // Adds a copy. SE_E_FILTER_NAME_IN_USE when the section has a filter of that name.
  [[nodiscard]] virtual Result AddFilter(IFilter* filter) = 0;
  // The filter that runs will apply; null selects none.
  [[nodiscard]] virtual Result SelectFilter(IFilter* filter) = 0;
  [[nodiscard]] virtual Result SelectFilterByName(const Char* name) = 0;
  [[nodiscard]] virtual Result GetSelectedFilterName(Char* buffer, int32_t* size) = 0;
  // SE_E_FILTER_NOT_STORED when none is selected.
  [[nodiscard]] virtual Result GetSelectedFilter(IFilter** filter) = 0;
  // Whether runs apply the selected filters at all. This lasts for the session; a new session starts with filtering
  // off.
  [[nodiscard]] virtual Result SetFilteringEnabled(uint32_t enabled) = 0;
  [[nodiscard]] virtual Result GetFilteringEnabled(uint32_t* enabled) = 0;
  // The partner's sections that have filters of their own.
  [[nodiscard]] virtual Result GetSectionCount(uint32_t* count) = 0;
  [[nodiscard]] virtual Result SelectSection(int32_t index) = 0;
  // The current section, and its index. The caller releases the section.
  [[nodiscard]] virtual Result GetConnectorSection(uint32_t* index, IConnectorSection** section) = 0;
  // Stores the current section's filters and selection, and the enabled state. Save each section that was changed:
  // select it, then save. A filter without conditions cannot be stored (SE_E_FILTER_INCOMPLETE), nor filters whose
  // stored text together exceeds 9,999 bytes (SE_E_FILTER_TOO_LONG). When saving fails, the stored filters stay as
  // they were.
  [[nodiscard]] virtual Result Save() = 0;
  virtual void Release() = 0;

 protected:
  ~IFilterList() = default;
};

}  // namespace zrbond
