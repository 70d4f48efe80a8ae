/*
 * Keeps a module-wide, mutex-guarded map from absolute paths to open roots, through which users of
 * one file share one opening, and adjusts the reference counts at the head of the content streams.
 */
#include "status_store/shared_root.h"

#include <map>
#include <mutex>

#include "platform/paths.h"
#include "platform/return_if.h"

namespace zrbond {
namespace {

struct OpenRoots {
  std::mutex mutex;
  // Weak, so that the map does not keep a file open; an entry may outlive its root, and Find then
  // gives null.
  std::map<std::string, std::weak_ptr<SharedRoot>> by_path;
};

OpenRoots& ModuleRoots() {
  static OpenRoots roots;
  return roots;
}

}  // namespace

std::shared_ptr<SharedRoot> SharedRoot::Find(std::string_view path) {
  OpenRoots& roots = ModuleRoots();
  const std::lock_guard lock(roots.mutex);
  const auto found = roots.by_path.find(platform::AbsolutePath(path));
  return found == roots.by_path.end() ? nullptr : found->second.lock();
}

Result SharedRoot::AcquireContentStorage(std::string_view path, std::shared_ptr<SharedRoot>* root) {
  *root = Find(path);
  if (*root) return kOk;

  const auto opened = std::make_shared<SharedRoot>();
  // A failure from here on leaves *root null and the map unchanged, since the root is entered only
  // once both opens have succeeded.
  RETURN_IF_FAILED(opened->file_.OpenOrCreate(path));
  RETURN_IF_FAILED(opened->root().OpenOrCreateStorage(kContentStorageName, &opened->contents_));

  OpenRoots& roots = ModuleRoots();
  const std::lock_guard lock(roots.mutex);
  std::erase_if(roots.by_path, [](const auto& entry) { return entry.second.expired(); });
  roots.by_path[platform::AbsolutePath(path)] = opened;
  *root = opened;
  return kOk;
}

Result AdjustContentReference(const platform::Storage& contents, const std::string& name, int32_t delta) {
  if (!contents.is_open()) return kOk;
  platform::Stream stream;
  ContentReferenceCount count = 0;
  RETURN_IF_FAILED(contents.OpenStream(name, &stream));
  RETURN_IF_FAILED(stream.Read(&count, sizeof(count)));
  // Unsigned arithmetic wraps, so a delta of -1 turns 3 into 2.
  count += static_cast<ContentReferenceCount>(delta);
  if (count == 0) {
    stream.Close();
    return contents.Destroy(name);
  }
  // The read has moved past the count; without going back, the write would land on the content
  // behind it.
  RETURN_IF_FAILED(stream.Seek(0));
  return stream.Write(&count, sizeof(count));
}

}  // namespace zrbond
