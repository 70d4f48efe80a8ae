// The entry points for the records of a section's store; see store_request.h and record_store.h.
#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>

#include "connector_host/folder_tree.h"
#include "connector_host/record_store.h"
#include "connector_host/settings.h"
#include "guarded_answer.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "runtime/files/files.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr char kStoreExtension[] = ".txt";
constexpr char kIdentifiersExtension[] = ".ids";  // the highest identifier that the store has given

// Where the records lie: the section's file, or the file inside one of its folders. Nothing for a folder that is gone.
struct StoreLocation {
  std::string folder;
  std::string path;
  std::string name;  // as a message names the file
};

std::optional<StoreLocation> LocationOf(const StoreRequest& request) {
  const std::string data_folder = platform::JoinPath(request.configuration_folder, request.app_loc);
  const std::string code = request.section_code;
  if (!request.folder_key) {
    const std::string file = code + kStoreExtension;
    return StoreLocation{data_folder, platform::JoinPath(data_folder, file), std::string(request.app_loc) + "/" + file};
  }
  const std::string section_folder = platform::JoinPath(data_folder, code);
  for (const DiskFolder& folder : ListFolderTree(section_folder)) {
    if (folder.key != request.folder_key) continue;
    const std::string inside = platform::JoinPath(section_folder, folder.path);
    return StoreLocation{inside, platform::JoinPath(inside, kFolderStoreName),
                         std::string(request.app_loc) + "/" + code + "/" + folder.path + "/" + kFolderStoreName};
  }
  return std::nullopt;
}

int32_t ReportMissingFolder(StoreRequest& request) {
  return ReportError(&request.error, SE_E_FILE_ACCESS,
                     std::string(request.app_loc) + "/" + request.section_code + ": a mapped folder is gone");
}

bool IsComplete(const StoreRequest* request) {
  return request && request->configuration_folder && request->app_loc && request->section_code &&
         platform::IsPlainFileName(request->app_loc) && platform::IsPlainFileName(request->section_code) &&
         (request->field_count <= 0 || request->field_names);
}

uint64_t HighestGiven(const std::string& store_path) {
  std::string text;
  if (platform::ReadWholeFile(store_path + kIdentifiersExtension, &text) != platform::Error::kOk) return 0;
  uint64_t highest = 0;
  std::from_chars(text.data(), text.data() + text.size(), highest);
  return highest;
}

// Replaces a file as a whole, or leaves it as it was.
bool ReplaceFile(const std::string& path, const std::string& text) {
  return platform::WriteWholeFile(path, text) == platform::Error::kOk;
}

int32_t ReadStore(StoreRequest& request) {
  std::string text;
  const auto location = LocationOf(request);
  if (!location) return ReportMissingFolder(request);
  platform::RemoveLeftovers(location->folder, "~");  // what a write that was cut short left beside the store
  if (!platform::PathExists(location->path)) return kStoreMissing;
  if (platform::ReadWholeFile(location->path, &text) != platform::Error::kOk) {
    return ReportError(&request.error, SE_E_FILE_ACCESS, location->name + ": the file cannot be read");
  }
  std::set<std::string, std::less<>> names;
  for (int32_t i = 0; i < request.field_count; ++i) names.emplace(request.field_names[i]);
  StoreTextError error;
  const auto parsed = ParseStoreText(text, names, location->name, HighestGiven(location->path), &error);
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
  if (platform::ReadWholeFile(path, &text) != platform::Error::kOk) return {};
  size_t end = 0;
  while (end < text.size() && (text[end] == '#' || text[end] == '\n' || text[end] == '\r')) {
    const size_t line_end = text.find('\n', end);
    if (text[end] == '#' && line_end == std::string::npos) return text + '\n';
    end = line_end == std::string::npos ? text.size() : line_end + 1;
  }
  return text.substr(0, end);
}

// The file is replaced as a whole, or stays as it was. The highest identifier given is kept first, so that a failure
// between the two files can only leave it higher than needed.
int32_t WriteStore(StoreRequest& request) {
  if (!request.records && request.records_size > 0) return kConnectorRequestFailed;
  const auto location = LocationOf(request);
  if (!location) return ReportMissingFolder(request);
  const std::string& path = location->path;
  const std::vector<StoreRecord> records =
      DecodeStoreRecords({request.records ? request.records : "", request.records_size});
  const uint64_t given = HighestGiven(path);
  const uint64_t highest = std::max(given, HighestIdentifier(records));
  const bool written = !IsFailure(ZRUTCreateDirectoryPath(location->folder.c_str())) &&
                       (highest == given || ReplaceFile(path + kIdentifiersExtension, std::to_string(highest))) &&
                       ReplaceFile(path, LeadingComments(path) + FormatStoreText(records));
  if (written) return 0;
  return ReportError(&request.error, SE_E_FILE_ACCESS, location->name + ": the file cannot be written");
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
