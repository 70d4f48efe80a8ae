#include "engine/parameters/table_of_contents.h"

#include <algorithm>

#include "platform/bytes.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

constexpr char kStreamName[] = "TOC";
constexpr int kLengthDigits = 5;

// Keys and short names are stored alike: the length in five digits, then the bytes.
std::string WithLength(const std::string& text) {
  return StringPrintf("%0*d", kLengthDigits, static_cast<int>(text.size())) + text;
}

std::optional<std::string> ReadWithLength(ByteReader& reader) {
  const std::optional<ByteSpan> digits = reader.Take(kLengthDigits);
  const std::optional<uint32_t> length = digits ? ParseDigits(AsText(*digits)) : std::nullopt;
  const std::optional<ByteSpan> text = length ? reader.Take(*length) : std::nullopt;
  if (!text) return std::nullopt;
  return std::string(AsText(*text));
}

}  // namespace

Result CProdInfoTOC::Initialize(const platform::Storage& storage) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfoTOC::Initialize");
  storage_ = storage;
  platform::Stream stream;
  RETURN_IF_FAILED(storage_.OpenOrCreateStream(kStreamName, &stream));
  std::string hex;
  if (Failed(stream.ReadAll(&hex))) return kProductInfoUnreadable;
  const std::optional<std::string> plain = DecipherFromHex(hex, cipher_key_);
  return plain && Parse(*plain) ? kOk : kProductInfoUnreadable;
}

std::optional<std::string> CProdInfoTOC::FindName(const std::string& key) const {
  const auto found = short_names_.find(key);
  if (found == short_names_.end()) return std::nullopt;
  return found->second;
}

Result CProdInfoTOC::FindOrAddName(const std::string& key, std::string* short_name) {
  if (const std::optional<std::string> known = FindName(key)) {
    *short_name = *known;
    return kOk;
  }
  *short_name = GetNextAvailableName();
  return AddName(key, *short_name);
}

Result CProdInfoTOC::RemoveName(const std::string& key) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfoTOC::RemoveName - removing <%s>", key.c_str());
  short_names_.erase(key);
  return Commit();
}

bool CProdInfoTOC::Parse(std::string_view plain) {
  for (ByteReader reader(TextBytes(plain)); !reader.AtEnd();) {
    const std::optional<std::string> key = ReadWithLength(reader);
    const std::optional<std::string> short_name = key ? ReadWithLength(reader) : std::nullopt;
    const std::optional<uint32_t> number = short_name ? ParseDigits(*short_name) : std::nullopt;
    if (!number) return false;
    ZRUTLogPrintf(kProductInfoTraceLevel, "   Added pair: <%s, %s>", key->c_str(), short_name->c_str());
    short_names_[*key] = *short_name;
    next_number_ = std::max(next_number_, uint64_t{*number} + 1);
  }
  return true;
}

std::string CProdInfoTOC::GetNextAvailableName() {
  std::string name = std::to_string(next_number_++);
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfoTOC::GetNextAvailableName - Next available = <%s>", name.c_str());
  return name;
}

Result CProdInfoTOC::AddName(const std::string& key, const std::string& short_name) {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfoTOC::AddName - adding <%s, %s>", key.c_str(), short_name.c_str());
  short_names_[key] = short_name;
  return Commit();
}

Result CProdInfoTOC::Commit() const {
  ZRUTLogPrintf(kProductInfoTraceLevel, "CProdInfoTOC::Commit...");
  std::string plain;
  for (const auto& [key, short_name] : short_names_) {
    plain += WithLength(key) + WithLength(short_name);
    ZRUTLogPrintf(kProductInfoTraceLevel, "   Added <%s, %s>", key.c_str(), short_name.c_str());
  }
  ZRUTLogPrintf(kProductInfoTraceLevel, "   Output string before encryption: <%s>", plain.c_str());
  const std::string hex = EncipherToHex(plain, cipher_key_);
  return storage_.WriteStream(kStreamName, hex.data(), hex.size());
}

}  // namespace zrbond
