// A connector host for tests: it notes the calls it receives and gives the answers it is told to. Link `scripted_host`.
//
//   ScriptedHost host(module_folder);
//   host.Answer(kZRWhatFolder, kConnectorNoData);
//   host.On(kZRWhatFolders, [](FolderRequestBlock* request) { ...; return 0; });
//   ...
//   EXPECT_EQ(host.CallCount(kZREndSession), 1);
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "peers/connector_requests.h"
#include "platform/module.h"
#include "support/scripted_host/script.h"

namespace zrbond::test {

// Which entry points the module has.
enum class HostEntryPoints { kNone = 0, kBeginSessionOnly = 1, kSessionsOnly = 2, kAll = 3 };

// It lies in a folder as "zrsdk.fil". Calls without a script go to the stand-in connector host.
class ScriptedHost final : private HostScript {
 public:
  explicit ScriptedHost(std::string_view folder, HostEntryPoints entry_points = HostEntryPoints::kAll);
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;
  ~ScriptedHost();

  // From now on `handler` gets the entry point's arguments and gives its answer.
  template <typename... Parameters, typename Handler>
  void On(ConnectorEntryPoint<Parameters...> entry_point, Handler handler) {
    handlers_[entry_point.name] = [handler](const HostArguments& arguments) mutable {
      return Invoke<Parameters...>(handler, arguments, std::index_sequence_for<Parameters...>());
    };
  }

  // From now on the entry point gives this answer and does nothing.
  template <typename... Parameters>
  void Answer(ConnectorEntryPoint<Parameters...> entry_point, int32_t answer) {
    On(entry_point, [answer](Parameters...) { return answer; });
  }

  // From now on the entry point goes to the stand-in again.
  template <typename... Parameters>
  void Forget(ConnectorEntryPoint<Parameters...> entry_point) {
    handlers_.erase(entry_point.name);
  }

  // For a handler that only looks at a call or changes its outcome.
  template <typename... Parameters>
  int32_t CallStandIn(ConnectorEntryPoint<Parameters...> entry_point, std::type_identity_t<Parameters>... arguments) {
    return stand_in_.Find<typename ConnectorEntryPoint<Parameters...>::Pointer>(entry_point.name)(arguments...);
  }

  template <typename... Parameters>
  int CallCount(ConnectorEntryPoint<Parameters...> entry_point) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), entry_point.name));
  }

  std::vector<std::string> calls;  // the names of the entry points, in order

 private:
  template <typename Parameter>
  static Parameter ArgumentAs(uintptr_t argument) {
    if constexpr (std::is_pointer_v<Parameter>) {
      return reinterpret_cast<Parameter>(argument);
    } else {
      return static_cast<Parameter>(argument);
    }
  }

  template <typename... Parameters, typename Handler, size_t... kPositions>
  static int32_t Invoke(Handler& handler, const HostArguments& arguments, std::index_sequence<kPositions...>) {
    return handler(ArgumentAs<Parameters>(arguments[kPositions])...);
  }

  int32_t Call(const char* entry_point, const HostArguments& arguments) override;

  std::map<std::string, std::function<int32_t(const HostArguments&)>> handlers_;
  platform::Module module_;
  platform::Module stand_in_;
};

// For a handler: reports an error, with a text unless that is null, and gives the answer that goes with it.
int32_t ReportError(ReportedError* error, Result result, const char* text = nullptr);

// For a handler of ZRWhatFolders: replies with these folders and gives 0. What they point to must outlive the call.
int32_t ReplyWithFolders(FolderRequestBlock* request, const std::vector<FolderInfo>& folders);

}  // namespace zrbond::test
