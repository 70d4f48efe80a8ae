#include "support/scripted_host/scripted_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "connector_host/folder_list_reply.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "shared_memory.h"
#include "support/temp_folder.h"

namespace zrbond::test {

ScriptedHost::ScriptedHost(std::string_view folder, HostEntryPoints entry_points) {
  const std::string built = BuiltFile("scripted_host_" + std::to_string(static_cast<int>(entry_points)) + ".fil");
  const std::string path = platform::JoinPath(folder, kConnectorHostFileName);
  EXPECT_EQ(platform::CopyFileTo(built, path, platform::IfExists::kReplace), platform::Error::kOk) << path;
  EXPECT_EQ(stand_in_.Load(BuiltFile(kConnectorHostFileName)), platform::Error::kOk);
  EXPECT_EQ(module_.Load(path), platform::Error::kOk) << path;
  if (module_.is_loaded()) module_.Find<UseHostScriptFn>(kUseHostScriptName)(this);
}

ScriptedHost::~ScriptedHost() {
  if (module_.is_loaded()) module_.Find<UseHostScriptFn>(kUseHostScriptName)(nullptr);
}

int32_t ScriptedHost::Call(const char* entry_point, const HostArguments& arguments) {
  calls.emplace_back(entry_point);
  if (const auto handler = handlers_.find(entry_point); handler != handlers_.end()) return handler->second(arguments);

  // On the 64-bit systems where tests run, a function ignores the arguments that it does not have.
  using AnyEntryPoint = int32_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t);
  const auto function = stand_in_.Find<AnyEntryPoint>(entry_point);
  if (function) return std::apply(function, arguments);
  ADD_FAILURE() << "The stand-in connector host lacks " << entry_point;
  return kConnectorRequestFailed;
}

int32_t ReportError(ReportedError* error, Result result, const char* text) {
  error->result = result;
  if (text) {
    error->text_handle = standin::AllocateGlobalCopy(TextBytes({text, std::strlen(text) + 1}));
    error->text = static_cast<char*>(platform::LockGlobal(error->text_handle));
  }
  return kConnectorReportedError;
}

int32_t ReplyWithFolders(FolderRequestBlock* request, const std::vector<FolderInfo>& folders) {
  *request->reply = standin::MakeFolderListReply(folders);
  return 0;
}

}  // namespace zrbond::test
