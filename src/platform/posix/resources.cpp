#include "platform/resources.h"

#include <limits>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/posix/pe_resources.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform {
namespace {

constexpr uint16_t kStringType = 6;
constexpr uint16_t kDataType = 10;
constexpr uint32_t kStringsPerBlock = 16;

}  // namespace

struct ResourceModule::Image {
  std::string file;
  std::optional<posix::PeResources> resources;  // borrows `file`
};

Error ResourceModule::Load(std::string_view path) {
  image_.reset();
  auto image = std::make_shared<Image>();
  RETURN_IF_ERROR(ReadWholeFile(path, &image->file));
  image->resources = posix::PeResources::Parse(TextBytes(image->file));
  if (!image->resources) return Error::kBadModule;
  image_ = std::move(image);
  return Error::kOk;
}

std::optional<ByteSpan> ResourceModule::FindData(std::string_view name) const {
  return image_ ? image_->resources->Find(kDataType, Utf8ToUtf16(name)) : std::nullopt;
}

std::optional<std::string> ResourceModule::FindString(uint32_t id) const {
  if (!image_ || id > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  const auto block = image_->resources->Find(kStringType, static_cast<uint16_t>(id / kStringsPerBlock + 1));
  if (!block) return std::nullopt;

  ByteReader reader(*block);
  for (uint32_t before = id % kStringsPerBlock; before > 0; --before) {
    const auto length = reader.Read<uint16_t>();
    if (!length || !reader.Skip(*length * sizeof(char16_t))) return std::nullopt;
  }
  const auto units = reader.ReadArray<char16_t>(reader.Read<uint16_t>().value_or(0));
  if (!units || units->empty()) return std::nullopt;
  return Utf16ToUtf8({units->data(), units->size()});
}

}  // namespace zrbond::platform
