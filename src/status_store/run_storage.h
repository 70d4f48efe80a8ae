// The elements inside the storage of one run. Each function answers with an error number of the status store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/compound_file.h"
#include "status_store/run_records.h"

namespace zrbond {

// The stream that holds a storage's own record has the empty name, at the root too.
inline constexpr char kRecordStreamName[] = "";

// The room for a history name in ANSI, with its extension and its NUL.
inline constexpr size_t kHistoryNameSize = 260;

// A stream that just ends early leaves the rest as a new record has it; a count that its stream cannot hold is a
// failure. The history name comes without an extension.
int32_t ReadRun(const platform::Storage& run, StoredRun* stored);
int32_t ReadSystemsInfo(const platform::Storage& run, SystemsInfoRecord* systems);
int32_t ReadHistoryName(const platform::Storage& run, std::string* name);
// A run without references gives an empty list.
int32_t ReadAttachmentsInfo(const platform::Storage& run, AttachmentRefList* references);

int32_t WriteRun(const platform::Storage& run, const SystemsInfoRecord& systems, const SectionOutcomeRecord& outcome);
int32_t WriteAttachmentsInfo(const platform::Storage& run, const AttachmentRefList& references);

}  // namespace zrbond
