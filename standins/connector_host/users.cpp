// The entry points about a connector's users.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "connector_host/settings.h"
#include "peers/connector_settings.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shared_memory.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr char kOnlyUser[] = "Owner";
constexpr uint32_t kHasSeveralUsers = 0x1;

std::string UsersPath(const Session& session) { return platform::JoinPath(session.data_folder, "users.txt"); }

// Never empty. The first is the current one. None when the file is there but cannot be read, so that choosing a user
// never writes the list back without those it could not read.
std::optional<std::vector<std::string>> ReadUsers(const Session& session) {
  std::string text;
  if (const platform::Error error = platform::ReadWholeFile(UsersPath(session), &text);
      error != platform::Error::kOk && !platform::IsNotFound(error)) {
    return std::nullopt;
  }
  std::vector<std::string> users = NonEmptyLines(text);
  if (users.empty()) users.emplace_back(kOnlyUser);
  return users;
}

int32_t QueryUser(const Session& session, UserRequest* request) {
  const std::optional<std::vector<std::string>> users = ReadUsers(session);
  if (!users) return kConnectorRequestFailed;
  const std::string& user = users->front();
  if (user.size() >= *request->name_size) return kConnectorBufferTooSmall;
  request->name[user.copy(request->name, user.size())] = '\0';
  return 0;
}

int32_t QueryUserList(const Session& session, UserListRequest* request) {
  const std::optional<std::vector<std::string>> users = ReadUsers(session);
  if (!users) return kConnectorRequestFailed;
  request->names = AllocateArray<Char*>(platform::AllocateTask, users->size());
  for (const std::string& user : *users) {
    const std::u16string name = platform::Utf8ToUtf16(user);
    Char* const copy = AllocateArray<Char>(platform::AllocateTask, name.size() + 1);
    name.copy(copy, name.size());
    request->names[request->count++] = copy;
  }
  return 0;
}

int32_t ChooseUser(const Session& session, const std::string& name, ReportedError* error) {
  std::optional<std::vector<std::string>> read = ReadUsers(session);
  if (!read) return ReportError(error, SE_E_FILE_ACCESS, "Cannot read " + UsersPath(session));
  std::vector<std::string>& users = *read;
  const auto chosen = std::find(users.begin(), users.end(), name);
  if (chosen == users.end()) return ReportError(error, SE_E_NOT_FOUND, "There is no user \"" + name + "\".");
  std::rotate(users.begin(), chosen, chosen + 1);
  std::string text;
  for (const std::string& user : users) text += user + '\n';
  if (WriteDataFile(session, UsersPath(session), text)) return 0;
  return ReportError(error, SE_E_FILE_ACCESS, "Cannot write " + UsersPath(session));
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryUser(UserRequest* request) {
  return WithSession(request->session, [&](const Session& session) { return QueryUser(session, request); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryUserFlags(UserRequest* request, uint32_t* flags) {
  if (!flags) return kConnectorRequestFailed;
  return WithSession(request->session, [&](const Session& session) {
    const std::optional<std::vector<std::string>> users = ReadUsers(session);
    if (!users) return kConnectorRequestFailed;
    *flags = users->size() > 1 ? kHasSeveralUsers : 0;
    return 0;
  });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryUserList(UserListRequest* request) {
  return WithSession(request->session, [&](const Session& session) { return QueryUserList(session, request); });
}

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRSetUserNameForConnector(UserRequest* request, const void* name) {
  if (!name) return kConnectorRequestFailed;
  return WithSession(request->session, [&](const Session& session) {
    return ChooseUser(session, platform::Utf16ToUtf8(static_cast<const Char*>(name)), &request->error);
  });
}

}  // namespace zrbond::standin
