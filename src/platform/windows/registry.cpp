#include "platform/registry.h"

#include "platform/environment.h"
#include "platform/return_if.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::Wide;

struct CloseKey {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyPtr = std::unique_ptr<std::remove_pointer_t<HKEY>, CloseKey>;

struct Place {
  HKEY root;
  std::wstring path;
};

// Where a key really lies, which differs in a private registry.
Place PlaceOf(RegistryRoot root, std::string_view path) {
  const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
  std::optional<std::string> moved = ReadEnvironment(kRegistryVariable);
  if (!moved) return {roots[static_cast<size_t>(root)], Wide(path)};
  moved->append("\\").append(RegistryRootName(root)).append("\\").append(path);
  return {HKEY_CURRENT_USER, Wide(*moved)};
}

Error OpenKey(HKEY parent, const std::wstring& path, KeyPtr* key) {
  HKEY opened = nullptr;
  RETURN_IF_ERROR(windows::ErrorOf(RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &opened)));
  key->reset(opened);
  return Error::kOk;
}

Error CreateKey(RegistryRoot root, std::string_view path, KeyPtr* key) {
  const Place place = PlaceOf(root, path);
  HKEY created = nullptr;
  RETURN_IF_ERROR(windows::ErrorOf(
      RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr)));
  key->reset(created);
  return Error::kOk;
}

}  // namespace

struct Registry::Key {
  KeyPtr handle;
};

Error Registry::Open(RegistryRoot root, std::string_view path) {
  key_.reset();
  const Place place = PlaceOf(root, path);
  auto key = std::make_shared<Key>();
  RETURN_IF_ERROR(OpenKey(place.root, place.path, &key->handle));
  key_ = std::move(key);
  return Error::kOk;
}

Error Registry::OpenSubKey(std::string_view path, Registry* key) const {
  if (!key_) return Error::kInvalidHandle;
  auto sub_key = std::make_shared<Key>();
  const Error error = OpenKey(key_->handle.get(), Wide(path), &sub_key->handle);
  key->key_ = error == Error::kOk ? std::move(sub_key) : nullptr;
  return error;
}

Error Registry::ReadText(std::string_view name, std::string* text) const {
  if (!key_) return Error::kInvalidHandle;
  std::wstring value;
  DWORD type = REG_NONE;
  DWORD size = MAX_PATH * sizeof(wchar_t);
  Error error = Error::kOk;
  do {
    value.assign(size / sizeof(wchar_t) + 1, L'\0');  // the stored text need not end in a NUL
    error = windows::ErrorOf(RegQueryValueExW(key_->handle.get(), Wide(name).c_str(), nullptr, &type,
                                              reinterpret_cast<BYTE*>(value.data()), &size));
  } while (error == Error::kMoreData);
  RETURN_IF_ERROR(error);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return Error::kUnsupportedType;
  *text = windows::Narrow(value.c_str());
  return Error::kOk;
}

Error Registry::ListSubKeys(std::vector<std::string>* names) const {
  constexpr DWORD kMaxNameLength = 256;
  names->clear();
  if (!key_) return Error::kInvalidHandle;
  for (DWORD index = 0;; ++index) {
    wchar_t name[kMaxNameLength + 1];
    DWORD length = std::size(name);
    const Error error =
        windows::ErrorOf(RegEnumKeyExW(key_->handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr));
    if (error != Error::kOk) return error == Error::kNoMoreItems ? Error::kOk : error;
    names->push_back(windows::Narrow({name, length}));
  }
}

Error CreateRegistryKey(RegistryRoot root, std::string_view path) {
  KeyPtr key;
  return CreateKey(root, path, &key);
}

Error WriteRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) {
  KeyPtr key;
  RETURN_IF_ERROR(CreateKey(root, path, &key));
  const std::wstring value = Wide(text);
  return windows::ErrorOf(RegSetValueExW(key.get(), Wide(name).c_str(), 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(value.c_str()),
                                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

Error RemoveRegistryKey(RegistryRoot root, std::string_view path) {
  if (path.empty()) return Error::kAccessDenied;
  const Place place = PlaceOf(root, path);
  return windows::ErrorOf(RegDeleteTreeW(place.root, place.path.c_str()));
}

}  // namespace zrbond::platform
