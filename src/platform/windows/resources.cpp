#include "platform/resources.h"

#include "platform/module.h"
#include "platform/paths.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

constexpr WORD kDataType = 10;

}  // namespace

struct ResourceModule::Image {
  HMODULE handle() const { return static_cast<HMODULE>(module.handle()); }

  Module module;
};

Error ResourceModule::Load(std::string_view path) {
  image_.reset();
  // The whole path, so that nothing is searched for, and a closing dot, so that ".dll" is not added.
  const std::wstring file = windows::Wide(AbsolutePath(path) + (SplitPath(path).extension.empty() ? "." : ""));
  Module module(LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module.is_loaded()) return GetLastError() != ERROR_SUCCESS ? windows::LastError() : Error::kBadModule;
  image_ = std::make_shared<Image>(Image{std::move(module)});
  return Error::kOk;
}

std::optional<ByteSpan> ResourceModule::FindData(std::string_view name) const {
  if (!image_) return std::nullopt;
  const HRSRC resource = FindResourceW(image_->handle(), windows::Wide(name).c_str(), MAKEINTRESOURCEW(kDataType));
  const void* const data = resource ? LockResource(LoadResource(image_->handle(), resource)) : nullptr;
  if (!data) return std::nullopt;
  return ByteSpan(static_cast<const uint8_t*>(data), SizeofResource(image_->handle(), resource));
}

std::optional<std::string> ResourceModule::FindString(uint32_t id) const {
  if (!image_ || id > MAXWORD) return std::nullopt;
  // Given no room, the call stores the address of the text itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(image_->handle(), id, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0) return std::nullopt;
  return windows::Narrow({text, static_cast<size_t>(length)});
}

}  // namespace zrbond::platform
