// Which field of one connector corresponds to which field of the other.
#pragma once

#include "zrbond/base.h"
#include "zrbond/connector_fields.h"
#include "zrbond/connectors.h"
#include "zrbond/field_value_list.h"

namespace zrbond {

// The editable field map of one section pair. Side A is the main system and side B its partner. Changes last only once
// they are saved.
//
// Fields are named by the objects of GetFieldListA and GetFieldListB; one that is not in the list in question gives
// SE_E_NOT_FOUND. A side without a field list gives SE_E_FIELD_MAP_NOT_LOADED (A) or SE_E_NO_FIELD_LIST (B). After the
// session has shut down, everything but Release gives SE_E_INVALID_OBJECT_STATE.
class IFieldMap {
 public:
  // Goes back to the default pairing. Value maps that this makes necessary are built and saved at once.
  [[nodiscard]] virtual Result ResetToDefault() = 0;

  // How many of side B's sections have the type of side A's section.
  [[nodiscard]] virtual Result GetMatchingSectionCount(int32_t* count) = 0;

  // Switches to the map for the n-th of those sections, counted from 0, and drops unsaved pairings.
  // SE_E_INDEX_OUT_OF_RANGE when there is no such section.
  [[nodiscard]] virtual Result SelectSectionB(int32_t n) = 0;

  // A side's section, and for side B its index among all of that connector's sections. The caller releases the section;
  // it becomes invalid when the map is released.
  [[nodiscard]] virtual Result GetSectionB(int32_t* index, IConnectorSection** section) = 0;
  [[nodiscard]] virtual Result GetSectionA(IConnectorSection** section) = 0;

  // 1 when the map can be saved: it pairs at least one field, and every field that must be mapped.
  [[nodiscard]] virtual Result IsComplete(int32_t* complete) = 0;

  // A copy of a side's fields as they are paired now. The caller releases it.
  [[nodiscard]] virtual Result GetFieldListA(IConnectorFieldList** fields) = 0;
  [[nodiscard]] virtual Result GetFieldListB(IConnectorFieldList** fields) = 0;

  // Pairs two fields, taking each from its former partner. A group's head and its single items are never mapped
  // together: pairing the one unpairs the other. SE_E_MAPPING_FAILED when the fields' types do not go together.
  [[nodiscard]] virtual Result MapField(IConnectorField* a, IConnectorField* b) = 0;

  // Leaves a field of side A, and its partner, unpaired.
  [[nodiscard]] virtual Result UnmapField(IConnectorField* a) = 0;

  // The next four are for fixed-list fields; any other field gives SE_E_NULL_POINTER.

  // Asks the connector for the values of a field of either side. The caller releases the list. SE_E_CONNECTOR_NO_DATA
  // when the connector has none to give.
  [[nodiscard]] virtual Result QueryFieldValues(IConnectorField* field, IFieldValueList** values) = 0;

  // Matches the values of a field and its partner afresh, by the identifiers that the two connectors give them.
  // SE_E_NOT_FOUND for a field without a partner.
  [[nodiscard]] virtual Result BuildValueMap(IConnectorField* a) = 0;

  // Records that a value of the field corresponds to a value of its partner.
  [[nodiscard]] virtual Result SetValueMatch(IConnectorField* a, const Char* value, const Char* partner_value) = 0;

  // The partner's values that correspond to a value of the field; none for an unknown value. The caller releases the
  // list. SE_E_NOT_FOUND when the field's values were never matched.
  [[nodiscard]] virtual Result GetMatchedValues(IConnectorField* a, const Char* value, IFieldValueList** values) = 0;

  // The index in side B's list of a field's partner, or -1.
  [[nodiscard]] virtual Result GetMappedIndex(IConnectorField* a, int32_t* index) = 0;

  // Stores the map and its value maps. Check `*saved` as well as the result: when the tables cannot be written, the
  // result is 0 and only `*saved` being 0 tells. An incomplete map gives SE_E_FOLDER_MAPPING_INACTIVE.
  [[nodiscard]] virtual Result Save(int32_t* saved) = 0;

  // Destroys the object, and with it all unsaved changes.
  virtual void Release() = 0;

 protected:
  ~IFieldMap() = default;
};

}  // namespace zrbond
