// Asking a connector about its users.
#include "engine/queries/user_list.h"
#include "engine/sync_engine.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

constexpr AnswerRules kUserRules = {.entry_point_missing = SE_E_CONNECTOR_NOT_READY};
constexpr AnswerRules kQueryUserRules = {.entry_point_missing = E_NOTIMPL};

// The names that a connector hands over with a failure are its all the same.
void FreeUserNames(const UserListRequest& answer) {
  for (int32_t i = 0; answer.names && i < answer.count; ++i) platform::FreeTask(answer.names[i]);
  platform::FreeTask(answer.names);
}

// Frees the connector's names, whatever becomes of the list. After a failure it holds those before the bad one.
[[nodiscard]] Result TakeUserNames(const UserListRequest& answer, IUserList** users) {
  const platform::TaskPtr<Char*> names(answer.names);
  if (answer.count < 1) return SE_E_CODE_15369;
  if (!names) return SE_E_CONNECTOR_REQUEST_FAILED;
  auto* const list = new (std::nothrow) CUserListImpl;
  Result result = list ? kOk : SE_E_OUT_OF_MEMORY;
  for (int32_t i = 0; i < answer.count; ++i) {
    const platform::TaskPtr<Char> name(names.get()[i]);
    if (Succeeded(result)) result = list->AddUser(name.get());
  }
  *users = list;
  return result;
}

}  // namespace

Result CSyncEngineImpl::FindUserSession(const Guid* connector, ConnectorLink* link) {
  return connector ? m_SessionManager.GetSession(connector, kRoleUsers, link) : SE_E_NULL_POINTER;
}

Result CSyncEngineImpl::QueryUser(const Guid* connector, Char* buffer, int32_t* size) {
  return WhenInitialized([&] {
    if (!size) return SE_E_NULL_POINTER;
    ConnectorLink link;
    RETURN_IF_FAILED(FindUserSession(connector, &link));
    char name[kPeerPathSize] = {};
    uint32_t name_size = sizeof(name);
    UserRequest request{.session = link.session, .name = name, .name_size = &name_size, .query_value = kQueryUserValue};
    RETURN_IF_FAILED(CallConnector(link, kZRQueryUser, kQueryUserRules, &request.error, &request));
    if (FixedText(name).size() == sizeof(name)) return SE_E_CONNECTOR_REQUEST_FAILED;
    return CopyTextOrSizeOut(platform::Utf8ToUtf16(name), buffer, NegativeAsNoRoom(size));
  });
}

Result CSyncEngineImpl::QueryUserFlags(const Guid* connector, uint32_t* flags) {
  return WhenInitialized([&] {
    ConnectorLink link;
    RETURN_IF_FAILED(FindUserSession(connector, &link));
    UserRequest request{.session = link.session};
    return CallConnector(link, kZRQueryUserFlags, kUserRules, &request.error, &request, flags);
  });
}

Result CSyncEngineImpl::QueryUserList(const Guid* connector, IUserList** users) {
  return WhenInitialized([&] {
    if (!users) return SE_E_NULL_POINTER;
    ConnectorLink link;
    RETURN_IF_FAILED(FindUserSession(connector, &link));
    UserListRequest request{.session = link.session};
    const Result answer = CallConnector(link, kZRQueryUserList, kUserRules, &request.error, &request);
    if (Failed(answer)) {
      FreeUserNames(request);
      return answer;
    }
    RETURN_IF_FAILED(TakeUserNames(request, users));
    return answer;
  });
}

Result CSyncEngineImpl::SetUserNameForConnector(const Guid* connector, const Char* user_name) {
  return WhenInitialized([&] {
    ConnectorLink link;
    RETURN_IF_FAILED(FindUserSession(connector, &link));
    UserRequest request{.session = link.session};
    return CallConnector(link, kZRSetUserNameForConnector, kUserRules, &request.error, &request, user_name);
  });
}

}  // namespace zrbond
