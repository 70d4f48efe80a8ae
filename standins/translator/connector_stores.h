// The records of the two connectors' stores, reached through the connector host's store entry points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connector_host/store_request.h"
#include "peers/translator_context.h"
#include "peers/translator_entry_points.h"
#include "platform/module.h"
#include "translator/pair_layout.h"

namespace zrbond::standin {

// The answer of a failed store access, besides the host's own, which are passed on as they stand.
inline constexpr TranslatorCode kStoreHostMissing = TranslatorCode::kEntryPointMissing;
// The host's answer for a store without a file.
inline constexpr TranslatorCode kNoStoreFile{kStoreMissing};

class ConnectorStores {
 public:
  // Loads the connector host that lies in `library_folder`.
  TranslatorCode Open(const std::string& library_folder);

  // kNoStoreFile when the store has no file yet. A malformed file gives kConnectorReportedError, with the host's text
  // in `context`.
  // `folder_key` names a folder of a section of folders, and is null for any other section.
  TranslatorCode Read(const std::string& configuration_folder, const PairSide& side, const char* folder_key,
                      TranslatorContext& context, std::vector<StoreRecord>* records, bool* identifiers_added);
  // Replaces the store's file as a whole.
  TranslatorCode Write(const std::string& configuration_folder, const PairSide& side, const char* folder_key,
                       TranslatorContext& context, const std::vector<StoreRecord>& records);

 private:
  platform::Module host_;
  StoreEntryPoint* read_ = nullptr;
  StoreEntryPoint* write_ = nullptr;
};

// Hands a failure's text on, as connectors do: into the context and its session block, and to standard error and the
// log (ReportProblem), since no operation gives it to a host. Returns kConnectorReportedError.
TranslatorCode ReportToHost(TranslatorContext& context, Result result, const std::string& text);

// Tells the person at the console about a problem, and writes it to the log as the real modules do, so that it stands
// beside the library's own lines there.
void ReportProblem(const char* text, Result result);

}  // namespace zrbond::standin
