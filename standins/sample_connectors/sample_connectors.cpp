/*
 * Registers connector classes under the registry's classes root and takes them out again.
 * Registering first writes the server path, then creates the category key below the same class
 * key, and the sample connectors go through the same steps with their table text as the server.
 */
#include "sample_connectors/sample_connectors.h"

#include "peers/connector_registration.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace zrbond::standin {

using platform::RegistryRoot;

namespace {

std::string SampleFolder() { return platform::JoinPath(platform::FolderOf(platform::ThisModulePath()), "connectors"); }

}  // namespace

std::string SampleTablePath(const SampleConnector& connector) {
  return platform::JoinPath(SampleFolder(), connector.table_file);
}

std::string SampleModulePath() { return platform::JoinPath(SampleFolder(), "desk_module.dll"); }

platform::Error RegisterConnector(const Guid& class_id, std::string_view server_path, uint32_t category) {
  const std::string class_text = platform::GuidToText(class_id);
  const platform::Error error =
      platform::WriteRegistryText(RegistryRoot::kClasses, ServerKeyPath(class_text), "", server_path);
  // Without a server path the category key is not created, so a class never gains its category
  // through a failed first step.
  if (error != platform::Error::kOk) return error;
  return platform::CreateRegistryKey(RegistryRoot::kClasses,
                                     ClassKeyPath(class_text) + '\\' + CategoryKeyPath(CategoryId(category)));
}

platform::Error UnregisterConnector(const Guid& class_id) {
  return platform::RemoveRegistryKey(RegistryRoot::kClasses, ClassKeyPath(platform::GuidToText(class_id)));
}

platform::Error RegisterSampleConnectors() {
  for (const SampleConnector& connector : kSampleConnectors) {
    const platform::Error error = RegisterConnector(connector.class_id, SampleTablePath(connector));
    // The first failure ends the loop; connectors earlier in the array stay registered.
    if (error != platform::Error::kOk) return error;
  }
  return platform::Error::kOk;
}

}  // namespace zrbond::standin
