// The entry points for the records of a section's store; see store_request.h and record_store.h.
#include <set>
#include <string>

#include "connector_host/record_store.h"
#include "connector_host/settings.h"
#include "guarded_answer.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "runtime/files.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr char kStoreExtension[] = ".txt";
constexpr char kUnfinishedExtension[] = ".new";

std::string FolderOf(const StoreRequest& request) {
  return platform::JoinPath(request.configuration_folder, request.app_loc);
}

// As the message of a malformed line names it.
std::string FileNameOf(const StoreRequest& request) {
  return std::string(request.app_loc) + "/" + request.section_code + kStoreExtension;
}

std::string PathOf(const StoreRequest& request) {
  return platform::JoinPath(FolderOf(request), std::string(request.section_code) + kStoreExtension);
}

bool IsComplete(const StoreRequest* request) {
  return request && request->configuration_folder && request->app_loc && request->section_code &&
         (request->field_count <= 0 || request->field_names);
}

int32_t ReadStore(StoreRequest& request) {
  std::string text;
  const std::string path = PathOf(request);
  if (!platform::PathExists(path)) return kStoreMissing;
  if (platform::ReadWholeFile(path, &text) != platform::kNoError) {
    return ReportError(&request.error, SE_E_FILE_ACCESS, FileNameOf(request) + ": the file cannot be read");
  }
  std::set<std::string, std::less<>> names;
  for (int32_t i = 0; i < request.field_count; ++i) names.emplace(request.field_names[i]);
  StoreTextError error;
  const auto parsed = ParseStoreText(text, names, FileNameOf(request), &error);
  if (!parsed) return ReportError(&request.error, SE_E_CONNECTOR_ERROR_REPORTED, error.message);

  const std::string block = EncodeStoreRecords(parsed->records);
  request.records = static_cast<char*>(platform::AllocateTask(block.size() + 1));
  if (!request.records) return kConnectorRequestFailed;
  block.copy(request.records, block.size());
  request.records[block.size()] = '\0';
  request.records_size = static_cast<uint32_t>(block.size());
  request.identifiers_added = parsed->identifiers_added ? 1 : 0;
  return 0;
}

// The comment lines that open a file, which a person may have written for the next one.
std::string LeadingComments(const std::string& path) {
  std::string text;
  if (platform::ReadWholeFile(path, &text) != platform::kNoError) return {};
  size_t end = 0;
  while (end < text.size() && (text[end] == '#' || text[end] == '\n' || text[end] == '\r')) {
    const size_t line_end = text.find('\n', end);
    if (text[end] == '#' && line_end == std::string::npos) return text + '\n';
    end = line_end == std::string::npos ? text.size() : line_end + 1;
  }
  return text.substr(0, end);
}

// The file is replaced as a whole, or stays as it was.
int32_t WriteStore(StoreRequest& request) {
  if (!request.records && request.records_size > 0) return kConnectorRequestFailed;
  const std::string path = PathOf(request);
  const std::string text =
      LeadingComments(path) +
      FormatStoreText(DecodeStoreRecords({request.records ? request.records : "", request.records_size}));
  const std::string unfinished = path + kUnfinishedExtension;
  const bool written = ZRUTCreateDirectoryPath(FolderOf(request).c_str()) == 0 &&
                       platform::WriteWholeFile(unfinished, text) == platform::kNoError &&
                       platform::RenameFile(unfinished, path, platform::IfExists::kReplace) == platform::kNoError;
  if (written) return 0;
  platform::RemoveFile(unfinished);
  return ReportError(&request.error, SE_E_FILE_ACCESS, FileNameOf(request) + ": the file cannot be written");
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRReadStore(StoreRequest* request) {
  if (!IsComplete(request)) return kConnectorRequestFailed;
  return GuardedAnswer(kConnectorRequestFailed, [&] { return ReadStore(*request); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRWriteStore(StoreRequest* request) {
  if (!IsComplete(request)) return kConnectorRequestFailed;
  return GuardedAnswer(kConnectorRequestFailed, [&] { return WriteStore(*request); });
}

}  // namespace zrbond::standin
