#include "engine/parameters/product_info.h"

#include "platform/bytes.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "runtime/files/files.h"
#include "runtime/log/logging.h"

namespace zrbond {
namespace {

constexpr char kFileName[] = "ProdInfo.cfg";
constexpr char kVersionStreamName[] = "VERSION";
constexpr std::string_view kVersion = "PRODINFO_VERSION_1";

struct Explanation {
  Result failure;
  const char* text;
};

constexpr char kLockedExplanation[] = "Access denied because another caller has the file open and locked.";

constexpr Explanation kExplanations[] = {
    {platform::kStorageInvalidFunction, "Indicates STGM_DELETEONRELEASE specified in the grfMode parameter."},
    {platform::kStorageNotFound, "File does not exist."},
    {platform::kStoragePathNotFound, "Specified path does not exist."},
    {platform::kStorageTooManyOpenFiles, "There are too many open files."},
    {platform::kStorageAccessDenied,
     "Access denied because the caller does not have enough permissions, or another caller has the file open and "
     "locked."},
    {platform::kStorageOutOfMemory, "Inadequate memory."},
    {platform::kStorageInvalidPointer, "Non-valid pointer specified."},
    {platform::kStorageShareViolation, kLockedExplanation},
    {platform::kStorageLockViolation, kLockedExplanation},
    {platform::kStorageAlreadyExists, "File exists but is not a storage object."},
    {platform::kStorageInvalidName, "Non-valid name specified."},
    {platform::kStorageInvalidFlag, "Non-valid flag combination specified."},
    {platform::kStorageOldFormat,
     "The storage object was created by the Beta 1 storage provider, a format that is no longer supported."},
};

void TraceStorageNotCreated(Result failure) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo::OpenSubStorage - Failed to create storage for PROGID...");
  for (const Explanation& explanation : kExplanations) {
    if (explanation.failure != failure) continue;
    ZRUTLogPrintf(kProductInfoTraceLevel, "                  - %s", explanation.text);
  }
}

// After any other failure to open it the file may hold parameters, which a new file in its place would destroy.
bool IsMissingOrNoStore(Result failure) {
  return failure == platform::kStorageNotFound || failure == platform::kStorageAlreadyExists ||
         failure == platform::kStorageInvalidHeader;
}

}  // namespace

Result CProdInfo::Open(const std::string& folder) {
  RETURN_IF_FAILED(OpenFile(folder));
  RETURN_IF_FAILED(ValidateFileVersion());
  return products_.Initialize(file_.root());
}

Result CProdInfo::WriteParameterValue(const std::string& prog_id, const std::string& name, const std::string& value) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo::WriteParameterValue <%s, %s>", prog_id.c_str(), name.c_str());
  platform::Storage storage;
  CProdInfoTOC parameters(cipher_key_);
  RETURN_IF_FAILED(OpenParameters(prog_id, name, &storage, &parameters));
  std::string short_name;
  RETURN_IF_FAILED(parameters.FindOrAddName(name, &short_name));
  const std::string hex = EncipherToHex(value, cipher_key_);
  return storage.WriteStream(short_name, hex.data(), hex.size());
}

Result CProdInfo::RemoveParameterValue(const std::string& prog_id, const std::string& name) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo::RemoveParameterValue <%s, %s>", prog_id.c_str(), name.c_str());
  platform::Storage storage;
  CProdInfoTOC parameters(cipher_key_);
  RETURN_IF_FAILED(OpenParameters(prog_id, name, &storage, &parameters));
  ZRUTLogPrintf(kProductInfoTraceLevel, "   Calling DestroyStream for ParamName = <%s>", name.c_str());
  return DestroyStream(storage, &parameters, name);
}

Result CProdInfo::OpenFile(const std::string& folder) {
  static_cast<void>(ZRUTCreateDirectoryPath(folder.c_str()));  // a failure shows when the file is opened
  const std::string path = platform::JoinPath(folder, kFileName);
  const Result opened = file_.Open(path, platform::StorageAccess::kReadWrite);
  if (Succeeded(opened)) return opened;
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo - Failed to open <%s>...", path.c_str());
  if (!IsMissingOrNoStore(opened)) return opened;

  ZRUTLogPrintf(kProductInfoTraceLevel, "          - Attempting to create <%s> now...", path.c_str());
  const Result created = file_.Create(path);
  if (Failed(created)) ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo - Failed to create <%s>...", path.c_str());
  return created;
}

Result CProdInfo::ValidateFileVersion() const {
  platform::Stream stream;
  const Result opened = file_.root().OpenStream(kVersionStreamName, &stream);
  if (opened == platform::kStorageNotFound) {
    return file_.root().WriteStream(kVersionStreamName, kVersion.data(), kVersion.size());
  }
  RETURN_IF_FAILED(opened);

  char version[256] = {};
  size_t size = 0;
  RETURN_IF_FAILED(stream.Read(version, sizeof(version) - 1, &size));
  if (size == 0) return kOk;
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo::ValidateFileVersion - Version = <%s>...", version);
  return FixedText(version) == kVersion ? kOk : kProductInfoBadVersion;
}

Result CProdInfo::OpenSubStorage(const std::string& prog_id, platform::Storage* storage) {
  std::string short_name;
  RETURN_IF_FAILED(products_.FindOrAddName(prog_id, &short_name));
  ZRUTLogPrintf(kProductInfoTraceLevel,
                "CProdInfo::OpenSubStorage - opening sub-storage for PROGID = <%s> (Short Name = <%s>)",
                prog_id.c_str(), short_name.c_str());
  const Result result = file_.root().OpenOrCreateStorage(short_name, storage);
  if (Failed(result)) TraceStorageNotCreated(result);
  return result;
}

Result CProdInfo::OpenParameters(const std::string& prog_id, const std::string& name, platform::Storage* storage,
                                 CProdInfoTOC* parameters) {
  if (prog_id.size() > kMaxProductInfoKeySize || name.size() > kMaxProductInfoKeySize) return E_INVALIDARG;
  RETURN_IF_FAILED(OpenSubStorage(prog_id, storage));
  return parameters->Initialize(*storage);
}

Result CProdInfo::DestroyStream(const platform::Storage& storage, CProdInfoTOC* parameters, const std::string& name) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfo::DestroyStream - ParamName = <%s>", name.c_str());
  const std::optional<std::string> short_name = parameters->FindName(name);
  if (!short_name) return platform::kStoragePathNotFound;
  ZRUTLogPrintf(kProductInfoTraceLevel, "   Calling DestroyElement for <%s>", short_name->c_str());
  RETURN_IF_FAILED(storage.Destroy(*short_name));
  return parameters->RemoveName(name);
}

}  // namespace zrbond
