#include "platform/registry.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/environment.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/posix/native_path.h"
#include "platform/posix/profile_text.h"
#include "platform/posix/replace_file.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

using posix::ProfileText;

std::string RegistryFile() {
  if (std::optional<std::string> chosen = ReadEnvironment(kRegistryVariable)) return *std::move(chosen);
  return FolderOf(ThisModulePath()) + "zrbond.registry";
}

std::string KeyPath(std::string_view parent, std::string_view path) {
  std::string joined = std::string(parent).append("\\").append(path);
  joined.erase(joined.find_last_not_of('\\') + 1);
  return joined;
}

std::string_view ValueName(std::string_view name) { return name.empty() ? "@" : name; }

// The rest of `path` when it is `key` or lies below it.
std::optional<std::string_view> PathBelow(std::string_view key, std::string_view path) {
  size_t end = 0;
  for (auto names = std::ranges::count(key, '\\') + 1; names > 0; --names) {
    end = std::min(path.find('\\', end + 1), path.size());
  }
  if (!EqualsIgnoreCase(path.substr(0, end), key)) return std::nullopt;
  return path.substr(std::min(end + 1, path.size()));
}

bool HasKey(const ProfileText& registry, std::string_view key) {
  return std::ranges::any_of(registry.Sections(), [&](const auto& path) { return PathBelow(key, path).has_value(); });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

Error Edit(const std::function<Error(ProfileText&)>& change) {
  const std::string path = RegistryFile();
  File file;
  if (!PathExists(path)) RETURN_IF_ERROR(file.Open(path, OpenMode::kAppend));
  RETURN_IF_ERROR(file.Open(path, OpenMode::kReadWrite, Sharing::kRead));
  std::string text;
  RETURN_IF_ERROR(file.ReadToEnd(&text));
  ProfileText registry(text);
  RETURN_IF_ERROR(change(registry));
  RETURN_IF_ERROR(posix::ReplaceContent(posix::NativePath(path), registry.Text("\n"), Sharing::kRead, &file));
  return file.Close();
}

}  // namespace

struct Registry::Key {
  std::shared_ptr<const ProfileText> registry;  // as it was when the first key on the way here was opened
  std::string path;
};

Error Registry::Open(RegistryRoot root, std::string_view path) {
  key_.reset();
  std::string text;
  const Error error = ReadWholeFile(RegistryFile(), &text);
  if (!IsNotFound(error)) RETURN_IF_ERROR(error);

  Registry root_key;
  root_key.key_ = std::make_shared<Key>(Key{std::make_shared<ProfileText>(text), std::string(RegistryRootName(root))});
  return root_key.OpenSubKey(path, this);
}

Error Registry::OpenSubKey(std::string_view path, Registry* key) const {
  if (!key_) return kErrorInvalidHandle;
  Key sub_key = {key_->registry, KeyPath(key_->path, path)};
  const bool exists = path.empty() || HasKey(*sub_key.registry, sub_key.path);
  key->key_ = exists ? std::make_shared<Key>(std::move(sub_key)) : nullptr;
  return exists ? kNoError : kErrorFileNotFound;
}

Error Registry::ReadText(std::string_view name, std::string* text) const {
  if (!key_) return kErrorInvalidHandle;
  std::optional<std::string> value = key_->registry->Find(key_->path, ValueName(name));
  if (!value) return kErrorFileNotFound;
  *text = *std::move(value);
  return kNoError;
}

Error Registry::ListSubKeys(std::vector<std::string>* names) const {
  names->clear();
  if (!key_) return kErrorInvalidHandle;
  std::map<std::string, std::string> by_upper_case;
  for (const std::string& path : key_->registry->Sections()) {
    const std::string_view below = PathBelow(key_->path, path).value_or("");
    const std::string_view name = below.substr(0, below.find('\\'));
    if (!name.empty()) by_upper_case.emplace(UpperCase(name), name);
  }
  for (const auto& [upper_case, name] : by_upper_case) names->push_back(name);
  return kNoError;
}

Error CreateRegistryKey(RegistryRoot root, std::string_view path) {
  if (HasLineBreak(path)) return kErrorInvalidParameter;
  return Edit([&](ProfileText& registry) {
    registry.AddSection(KeyPath(RegistryRootName(root), path));
    return kNoError;
  });
}

Error WriteRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) {
  if (HasLineBreak(path) || HasLineBreak(name) || HasLineBreak(text)) return kErrorInvalidParameter;
  return Edit([&](ProfileText& registry) {
    registry.Set(KeyPath(RegistryRootName(root), path), ValueName(name), text);
    return kNoError;
  });
}

Error RemoveRegistryKey(RegistryRoot root, std::string_view path) {
  if (path.empty()) return kErrorAccessDenied;
  const std::string key = KeyPath(RegistryRootName(root), path);
  return Edit([&](ProfileText& registry) {
    if (!HasKey(registry, key)) return kErrorFileNotFound;
    registry.RemoveSections([&](std::string_view section) { return PathBelow(key, section).has_value(); });
    registry.AddSection(key.substr(0, key.rfind('\\')));  // the parent may have been only implied
    return kNoError;
  });
}

}  // namespace zrbond::platform
