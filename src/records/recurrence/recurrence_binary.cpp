/*
 * Turns the stored bytes of a recurrence into a Recurrence and back. Decoding takes the two parts
 * in order and stops at an empty pattern; encoding works on a copy of the pattern, whose exception
 * count it sets from the list.
 */
#include "records/recurrence/recurrence_binary.h"

#include <algorithm>

namespace zrbond {
namespace {

// A part of the value: its length word, and as many of the claimed bytes as there are.
ByteReader TakePart(ByteReader& binary) { return ByteReader(binary.TakeUpTo(binary.Read<uint32_t>().value_or(0))); }

// Type 0 with two occurrences still repeats. Type 0 with one or none is encoded as eight zero
// bytes, without its exceptions.
bool Repeats(const RepeatPattern& pattern) { return pattern.type != 0 || pattern.occurrences > 1; }

}  // namespace

Recurrence DecodeRecurrence(ByteSpan binary) {
  ByteReader reader(binary);
  ByteReader pattern = TakePart(reader);
  if (pattern.AtEnd()) return {};

  ByteReader exceptions = TakePart(reader);
  // Whole day numbers only: a part of 10 bytes gives two.
  const size_t count = std::min<size_t>(exceptions.remaining() / sizeof(int32_t), kMaxRepeatCount);
  return {.pattern = pattern.ReadOver(RepeatPattern{}), .exception_days = *exceptions.ReadArray<int32_t>(count)};
}

Bytes EncodeRecurrence(const Recurrence& recurrence) {
  if (!Repeats(recurrence.pattern)) return JoinRecurrenceBinary({}, {});

  RepeatPattern pattern = recurrence.pattern;
  pattern.exception_count = static_cast<int16_t>(recurrence.exception_days.size());
  pattern.reserved = 0;
  ByteWriter exceptions;
  exceptions.WriteArray(recurrence.exception_days);
  return JoinRecurrenceBinary(BytesOf(pattern), exceptions.bytes());
}

Bytes JoinRecurrenceBinary(ByteSpan pattern, ByteSpan exceptions) {
  ByteWriter writer;
  for (const ByteSpan part : {pattern, exceptions}) {
    writer.Write(static_cast<uint32_t>(part.size()));
    writer.WriteBytes(part);
  }
  return writer.Take();
}

}  // namespace zrbond
