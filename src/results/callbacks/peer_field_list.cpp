/*
 * Copies the entries that follow a head, limited by both its count and the whole entries present:
 * a count of 10 with bytes for 4 gives 4.
 */
#include "results/callbacks/peer_field_list.h"

#include <algorithm>

#include "platform/bytes.h"

namespace zrbond {

std::vector<FieldRecord> ReadPeerFieldList(const void* field_list, uint32_t size) {
  ByteReader reader({static_cast<const uint8_t*>(field_list), size});
  const auto head = reader.Read<FieldListRecord>();
  if (!head || head->COUNT <= 0) return {};
  const auto claimed = static_cast<size_t>(head->COUNT);
  return *reader.ReadArray<FieldRecord>(std::min(claimed, reader.remaining() / sizeof(FieldRecord)));
}

}  // namespace zrbond
