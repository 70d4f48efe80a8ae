// Asks a connector for the values of one of its fixed-list fields.
#pragma once

#include "connectors/sessions/accessors.h"
#include "connectors/sessions/session_manager.h"
#include "zrbond/field_value_list.h"

namespace zrbond {

// Opens a kRoleFields session for the call. `*values` becomes a new CFieldValueListImpl, which the caller releases; it
// does so even when ending the session then fails. Values without a text are left out.
//
// Besides the failures of the session: SE_E_CONNECTOR_NOT_READY without the entry point, SE_E_CONNECTOR_NO_DATA,
// SE_E_CONNECTOR_REQUEST_FAILED for a count without its arrays, and E_FAIL for any other refusal.
[[nodiscard]] Result QueryConnectorFieldValues(CSessionManager& sessions, const Guid& connector,
                                               const FieldRecord& field, SectionKey section, IFieldValueList** values);

}  // namespace zrbond
