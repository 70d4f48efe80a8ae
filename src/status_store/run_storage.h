// The elements inside the storage of one run. Each function answers with an error number of the status store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/compound_file.h"
#include "status_store/run_records.h"
#include "status_store/status_errors.h"

namespace zrbond {

// The stream that holds a storage's own record has the empty name, at the root too.
inline constexpr char kRecordStreamName[] = "";

// The room for a history name in ANSI, with its extension and its NUL.
inline constexpr size_t kHistoryNameSize = 260;

// A stream that just ends early leaves the rest as a new record has it; a count that its stream cannot hold is a
// failure. The history name comes without an extension.
StatusError ReadRun(const platform::Storage& run, StoredRun* stored);
StatusError ReadSystemsInfo(const platform::Storage& run, SystemsInfoRecord* systems);
StatusError ReadHistoryName(const platform::Storage& run, std::string* name);
// A run without references gives an empty list.
StatusError ReadAttachmentsInfo(const platform::Storage& run, AttachmentRefList* references);

StatusError WriteRun(const platform::Storage& run, const SystemsInfoRecord& systems,
                     const SectionOutcomeRecord& outcome);
StatusError WriteAttachmentsInfo(const platform::Storage& run, const AttachmentRefList& references);

}  // namespace zrbond
