// The stored form of value maps. Numbers are u32; a text is its length and its bytes.
//
//   stream     count of pairs; for each: Label A, Label B, map of A, map of B
//   map        count of keys; for each: the key, count of texts, the texts
#include "valuemaps/value_map.h"

namespace zrbond {
namespace {

void WriteCount(ByteWriter& out, size_t count) { out.Write(static_cast<uint32_t>(count)); }

void WriteText(ByteWriter& out, const std::string& text) {
  WriteCount(out, text.size());
  out.WriteText(text);
}

void WriteMapOfField(ByteWriter& out, const ValueMaps& maps, const std::string& field) {
  const auto found = maps.by_field.find(field);
  if (found == maps.by_field.end()) return WriteCount(out, 0);
  WriteCount(out, found->second.size());
  for (const auto& [key, texts] : found->second) {
    WriteText(out, key);
    WriteCount(out, texts.size());
    for (const std::string& text : texts) WriteText(out, text);
  }
}

std::optional<std::string> ReadText(ByteReader& in) {
  const auto length = in.Read<uint32_t>();
  const auto bytes = length ? in.Take(*length) : std::nullopt;
  if (!bytes) return std::nullopt;
  return std::string(AsText(*bytes));
}

// Reads a count and then that many items. Each item takes up bytes, so a false count runs out with them.
template <typename ReadItem>
bool ReadCounted(ByteReader& in, ReadItem read_item) {
  const auto count = in.Read<uint32_t>();
  for (uint32_t i = 0; i < count.value_or(0); ++i) {
    if (!read_item()) return false;
  }
  return count.has_value();
}

bool ReadTexts(ByteReader& in, ValueTexts& texts) {
  return ReadCounted(in, [&] {
    const auto text = ReadText(in);
    if (text) texts.insert(*text);
    return text.has_value();
  });
}

bool ReadMap(ByteReader& in, ValueMap& map) {
  return ReadCounted(in, [&] {
    const auto key = ReadText(in);
    return key && ReadTexts(in, map[*key]);
  });
}

bool ReadPair(ByteReader& in, ValueMaps& maps) {
  const auto a = ReadText(in);
  const auto b = ReadText(in);
  if (!a || !b) return false;
  maps.field_pairs[*a] = *b;
  return ReadMap(in, maps.by_field[*a]) && ReadMap(in, maps.by_field[*b]);
}

}  // namespace

Bytes SerializeValueMaps(const ValueMaps& maps) {
  ByteWriter out;
  WriteCount(out, maps.field_pairs.size());
  for (const auto& [a, b] : maps.field_pairs) {
    WriteText(out, a);
    WriteText(out, b);
    WriteMapOfField(out, maps, a);
    WriteMapOfField(out, maps, b);
  }
  return out.Take();
}

std::optional<ValueMaps> ParseValueMaps(ByteSpan bytes) {
  ByteReader in(bytes);
  ValueMaps maps;
  if (!ReadCounted(in, [&] { return ReadPair(in, maps); })) return std::nullopt;
  return maps;
}

}  // namespace zrbond
