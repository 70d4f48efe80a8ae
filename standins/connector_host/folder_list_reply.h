// The block with which ZRWhatFolders answers.
#pragma once

#include <cstdint>
#include <vector>

#include "peers/connector_requests.h"
#include "shared_memory.h"

namespace zrbond::standin {

inline platform::GlobalHandle MakeFolderListReply(const std::vector<FolderInfo>& folders) {
  ByteWriter reply;
  reply.Write(static_cast<uint32_t>(folders.size()));
  reply.WriteZeros(kFolderListOffset - reply.size());
  reply.WriteArray(folders);
  return AllocateGlobalCopy(reply.bytes());
}

}  // namespace zrbond::standin
