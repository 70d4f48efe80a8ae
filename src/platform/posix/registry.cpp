#include "platform/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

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

// The registry file as it was read once, with what the lookups of its keys and values need, so that each costs the
// same however many keys there are. Texts compare without case through their upper-case forms.
class RegistrySnapshot {
 public:
  explicit RegistrySnapshot(std::string_view text) {
    const ProfileText registry(text);
    for (const std::string& path : registry.Sections()) NoteKeys(path);
    registry.ForEachValue([this](std::string_view section, std::string_view name, std::string_view value) {
      values_.try_emplace(ValueKey(section, name), value);
    });
  }

  // Whether a section names the key, or a key below it.
  bool HasKey(std::string_view path) const { return keys_.contains(UpperCase(path)); }

  std::optional<std::string> Find(std::string_view path, std::string_view name) const {
    const auto found = values_.find(ValueKey(path, name));
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  // The names of the keys directly below, in the order of their upper-case names, each as it was first written.
  std::vector<std::string> SubKeys(std::string_view path) const {
    std::vector<std::string> names;
    const auto found = children_.find(UpperCase(path));
    if (found == children_.end()) return names;
    for (const auto& [upper_case, name] : found->second) names.push_back(name);
    return names;
  }

 private:
  // A section's path implies each key above it, up to every backslash but a leading one.
  void NoteKeys(std::string_view path) {
    for (size_t end = path.find('\\', 1); end != std::string_view::npos; end = path.find('\\', end + 1)) {
      const std::string_view rest = path.substr(end + 1);
      const std::string_view child = rest.substr(0, rest.find('\\'));
      std::string parent = UpperCase(path.substr(0, end));
      if (!child.empty()) children_[parent].try_emplace(UpperCase(child), child);
      keys_.insert(std::move(parent));
    }
    keys_.insert(UpperCase(path));
  }

  static std::string ValueKey(std::string_view path, std::string_view name) {
    return UpperCase(Trimmed(path)) + '\n' + UpperCase(Trimmed(name));
  }

  static std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kBlanks) + 1 - start);
  }

  std::unordered_set<std::string> keys_;
  std::unordered_map<std::string, std::map<std::string, std::string>> children_;
  std::unordered_map<std::string, std::string> values_;  // by ValueKey
};

// What tells one content of the registry file from another: a replaced file is a new one, and a file changed in place
// has a new time of change.
struct FileSignature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileSignature& other) const {
    const auto same_time = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same_time(modified, other.modified) && same_time(changed, other.changed);
  }
};

std::optional<FileSignature> SignatureOf(const std::string& path) {
  struct stat status{};
  if (stat(posix::NativePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileSignature{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// The last reading of the registry file, which every open of a key shares while the file stays the same. The library
// only reads the registry, so that a program that registers connectors and then reads them is the only writer here.
class RegistryCache {
 public:
  RegistryCache() { alive_ = true; }
  RegistryCache(const RegistryCache&) = delete;
  RegistryCache& operator=(const RegistryCache&) = delete;
  ~RegistryCache() { alive_ = false; }

  // Null while the module's static objects are destroyed, which happens when it is unloaded too.
  static RegistryCache* Instance() {
    static RegistryCache cache;
    return alive_ ? &cache : nullptr;
  }

  static Error Read(std::shared_ptr<const RegistrySnapshot>* snapshot) {
    RegistryCache* cache = Instance();
    return cache ? cache->Load(snapshot) : ReadAnew(RegistryFile(), snapshot);
  }

  static void ForgetAll() {
    if (RegistryCache* cache = Instance()) cache->Forget();
  }

 private:
  static Error ReadAnew(const std::string& path, std::shared_ptr<const RegistrySnapshot>* snapshot) {
    std::string text;
    const Error error = ReadWholeFile(path, &text);
    if (!IsNotFound(error)) RETURN_IF_ERROR(error);
    *snapshot = std::make_shared<const RegistrySnapshot>(text);
    return Error::kOk;
  }

  Error Load(std::shared_ptr<const RegistrySnapshot>* snapshot) {
    const std::string path = RegistryFile();
    // Taken before the read, so that a change during it shows at the next load.
    const std::optional<FileSignature> signature = SignatureOf(path);
    {
      const std::lock_guard lock(mutex_);
      if (signature && last_ && path == path_ && *signature == signature_) {
        *snapshot = last_;
        return Error::kOk;
      }
    }
    RETURN_IF_ERROR(ReadAnew(path, snapshot));
    const std::lock_guard lock(mutex_);
    last_ = signature ? *snapshot : nullptr;
    path_ = path;
    if (signature) signature_ = *signature;
    return Error::kOk;
  }

  void Forget() {
    const std::lock_guard lock(mutex_);
    last_.reset();
  }

  static inline bool alive_ = false;

  std::mutex mutex_;
  std::string path_;
  FileSignature signature_;
  std::shared_ptr<const RegistrySnapshot> last_;
};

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
  RegistryCache::ForgetAll();
  const Error replaced = posix::ReplaceContent(posix::NativePath(path), registry.Text("\n"), Sharing::kRead, &file);
  RegistryCache::ForgetAll();
  RETURN_IF_ERROR(replaced);
  return file.Close();
}

}  // namespace

struct Registry::Key {
  std::shared_ptr<const RegistrySnapshot> registry;  // as it was when the first key on the way here was opened
  std::string path;
};

Error Registry::Open(RegistryRoot root, std::string_view path) {
  key_.reset();
  std::shared_ptr<const RegistrySnapshot> registry;
  RETURN_IF_ERROR(RegistryCache::Read(&registry));

  Registry root_key;
  root_key.key_ = std::make_shared<Key>(Key{std::move(registry), std::string(RegistryRootName(root))});
  return root_key.OpenSubKey(path, this);
}

Error Registry::OpenSubKey(std::string_view path, Registry* key) const {
  if (!key_) return Error::kInvalidHandle;
  Key sub_key = {key_->registry, KeyPath(key_->path, path)};
  const bool exists = path.empty() || sub_key.registry->HasKey(sub_key.path);
  key->key_ = exists ? std::make_shared<Key>(std::move(sub_key)) : nullptr;
  return exists ? Error::kOk : Error::kFileNotFound;
}

Error Registry::ReadText(std::string_view name, std::string* text) const {
  if (!key_) return Error::kInvalidHandle;
  std::optional<std::string> value = key_->registry->Find(key_->path, ValueName(name));
  if (!value) return Error::kFileNotFound;
  *text = *std::move(value);
  return Error::kOk;
}

Error Registry::ListSubKeys(std::vector<std::string>* names) const {
  names->clear();
  if (!key_) return Error::kInvalidHandle;
  *names = key_->registry->SubKeys(key_->path);
  return Error::kOk;
}

Error CreateRegistryKey(RegistryRoot root, std::string_view path) {
  if (HasLineBreak(path)) return Error::kInvalidParameter;
  return Edit([&](ProfileText& registry) {
    registry.AddSection(KeyPath(RegistryRootName(root), path));
    return Error::kOk;
  });
}

Error WriteRegistryText(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text) {
  if (HasLineBreak(path) || HasLineBreak(name) || HasLineBreak(text)) return Error::kInvalidParameter;
  return Edit([&](ProfileText& registry) {
    registry.Set(KeyPath(RegistryRootName(root), path), ValueName(name), text);
    return Error::kOk;
  });
}

Error RemoveRegistryKey(RegistryRoot root, std::string_view path) {
  if (path.empty()) return Error::kAccessDenied;
  const std::string key = KeyPath(RegistryRootName(root), path);
  return Edit([&](ProfileText& registry) {
    if (!HasKey(registry, key)) return Error::kFileNotFound;
    registry.RemoveSections([&](std::string_view section) { return PathBelow(key, section).has_value(); });
    registry.AddSection(key.substr(0, key.rfind('\\')));  // the parent may have been only implied
    return Error::kOk;
  });
}

}  // namespace zrbond::platform
