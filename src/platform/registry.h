// The registry, where connectors and the product's folder are registered.
//
// On Linux it is the UTF-8 text file "zrbond.registry" beside the library, or the file that the environment variable
// ZRBOND_REGISTRY names. A line in brackets names a key, which implies the keys above it; the lines after it are its
// values, with "@" for the default value. A line that starts with ";" is a comment.
//
//   [HKEY_CLASSES_ROOT\CLSID\{0A1B2C3D-0000-4000-8000-0123456789AB}\InprocServer32]
//   @=/opt/connectors/desk.dll
//
// On Windows ZRBOND_REGISTRY, when set, names a key below HKEY_CURRENT_USER that holds a private registry in place of
// the machine's, with one sub-key for each root.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace zrbond::platform {

enum class RegistryRoot { kClasses, kLocalMachine, kCurrentUser };

// "HKEY_CLASSES_ROOT" and so on.
std::string_view RegistryRootName(RegistryRoot root);

// A key of the registry, open for reading. Paths are UTF-8 with `\` between the names; names compare without case.
// A missing key or value gives Error::kFileNotFound.
class Registry {
 public:
  Error Open(RegistryRoot root, std::string_view path);
  Error OpenSubKey(std::string_view path, Registry* key) const;

  // A text value; the empty name is the key's default value. Error::kUnsupportedType for a value of another type.
  Error ReadText(std::string_view name, std::string* text) const;
  // The names of the keys directly below, in the order of their upper-cased names. After a failure `names` holds those
  // read before it.
  Error ListSubKeys(std::vector<std::string>* names) const;

 private:
  struct Key;

  std::shared_ptr<const Key> key_;
};

// Opens a key and reads one text value of it.
Error ReadRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string* text);

// The user's [intl] setting of that name ("sShortDate", "iTime", ...) as UTF-8. Windows keeps that section in this key
// below HKEY_CURRENT_USER, and so does the registry file.
inline constexpr std::string_view kInternationalKey = "Control Panel\\International";
std::optional<std::string> ReadInternationalSetting(std::string_view name);

// For programs that register connectors; the library itself only reads. The first two create missing keys on the way.
Error CreateRegistryKey(RegistryRoot root, std::string_view path);
Error WriteRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text);
// Removes a key with all that lies below it.
Error RemoveRegistryKey(RegistryRoot root, std::string_view path);

}  // namespace zrbond::platform
