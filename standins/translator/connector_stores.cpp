/*
 * Reaches the connectors' stores through two entry points of a module loaded at run time, and
 * turns failures into reports in the translator context. Open has to succeed before Read or Write,
 * which call through the pointers it finds. Each access fills a StoreRequest with pointers into a
 * RequestTexts on the stack, and the records cross as one encoded block. Reports from the host and
 * from ReportToHost both end in TakeReport, which replaces the one in the context.
 */
#include "translator/connector_stores.h"

#include <cstdio>

#include "peers/connector_codes.h"
#include "peers/connector_session.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "runtime/log/logging.h"

namespace zrbond::standin {
namespace {

constexpr LogSource kLog("zrx32");

// A report goes into the context as connectors' reports do.
TranslatorCode TakeReport(TranslatorContext& context, const ReportedError& error) {
  // The context holds one report text at a time: the earlier block is freed, and the new handle
  // passes to the context.
  if (context.error_text_handle) platform::FreeGlobal(context.error_text_handle);
  context.error_text_handle = error.text_handle;
  context.error_text = error.text;
  if (context.session) context.session->reported_result = error.result;
  return TranslatorCode::kConnectorReportedError;
}

void PrintProblem(const char* text) { std::fprintf(stderr, "%s\n", text); }

// The connector host has written its report to the log already.
TranslatorCode TakeConnectorReport(TranslatorContext& context, const ReportedError& error) {
  if (error.text) PrintProblem(error.text);
  return TakeReport(context, error);
}

// Owns the strings that a StoreRequest only points to, so it has to outlive the request. A copy's
// name_pointers would still point into the names of the original.
struct RequestTexts {
  std::string folder;
  std::string app_loc;
  std::string code;
  std::vector<std::string> names;
  std::vector<const char*> name_pointers;

  RequestTexts(const std::string& configuration_folder, const PairSide& side)
      : folder(configuration_folder), app_loc(side.app_loc()), code(side.code()), names(side.FieldNames()) {
    // Taken once `names` is complete; adding a name later could move the strings and leave these
    // pointers dangling.
    for (const std::string& name : names) name_pointers.push_back(name.c_str());
  }

  StoreRequest Request(const char* folder_key) const {
    return {.configuration_folder = folder.c_str(),
            .app_loc = app_loc.c_str(),
            .section_code = code.c_str(),
            .folder_key = folder_key,
            .field_names = name_pointers.data(),
            .field_count = static_cast<int32_t>(name_pointers.size())};
  }
};

}  // namespace

void ReportProblem(const char* text, Result result) {
  PrintProblem(text);
  kLog.ErrorS(text, result);
}

TranslatorCode ReportToHost(TranslatorContext& context, Result result, const std::string& text) {
  ReportedError error{.result = result};
  error.text_handle = platform::AllocateGlobal(text.size() + 1);
  error.text = static_cast<char*>(platform::LockGlobal(error.text_handle));
  // Without memory the report goes on with no text, but still carries its result.
  if (error.text) {
    text.copy(error.text, text.size());
    error.text[text.size()] = '\0';
  }
  // Prints from `text` and not from the block, so the message appears even when the allocation
  // failed.
  ReportProblem(text.c_str(), result);
  return TakeReport(context, error);
}

TranslatorCode ConnectorStores::Open(const std::string& library_folder) {
  if (host_.Load(platform::JoinPath(library_folder, kConnectorHostFileName)) != platform::Error::kOk) {
    return kStoreHostMissing;
  }
  read_ = host_.Find<StoreEntryPoint*>(kReadStoreEntryPoint);
  write_ = host_.Find<StoreEntryPoint*>(kWriteStoreEntryPoint);
  // A module that lacks either entry point is answered like a missing one.
  return read_ && write_ ? TranslatorCode::kOk : kStoreHostMissing;
}

TranslatorCode ConnectorStores::Read(const std::string& configuration_folder, const PairSide& side,
                                     const char* folder_key, TranslatorContext& context,
                                     std::vector<StoreRecord>* records, bool* identifiers_added) {
  const RequestTexts texts(configuration_folder, side);
  StoreRequest request = texts.Request(folder_key);
  const TranslatorCode answer{read_(&request)};
  // Takes over the host's block before the answer is looked at, so that each return below frees
  // it.
  const platform::TaskPtr<char> block(request.records);
  if (answer == TranslatorCode::kConnectorReportedError) return TakeConnectorReport(context, request.error);
  // Any other failure goes back unchanged, with `records` and `identifiers_added` untouched.
  RETURN_IF_ERROR(answer);
  *records = DecodeStoreRecords({request.records ? request.records : "", request.records_size});
  *identifiers_added = request.identifiers_added != 0;
  return TranslatorCode::kOk;
}

TranslatorCode ConnectorStores::Write(const std::string& configuration_folder, const PairSide& side,
                                      const char* folder_key, TranslatorContext& context,
                                      const std::vector<StoreRecord>& records) {
  const RequestTexts texts(configuration_folder, side);
  // Not const, because the request takes a pointer to writable characters. The block stays owned
  // here and lives until the call is over.
  std::string block = EncodeStoreRecords(records);
  StoreRequest request = texts.Request(folder_key);
  request.records = block.data();
  request.records_size = static_cast<uint32_t>(block.size());
  const TranslatorCode answer{write_(&request)};
  return answer == TranslatorCode::kConnectorReportedError ? TakeConnectorReport(context, request.error) : answer;
}

}  // namespace zrbond::standin
