// The connector host module's entry point that hands over a connector's tables.
#pragma once

#include <cstdint>

#include "peers/connector_session.h"
#include "platform/abi.h"
#include "platform/memory.h"
#include "zrbond/base.h"

namespace zrbond {

inline constexpr uint32_t kQueryTablesVersion = 1;

// QueryTablesRequest::format. Any other value means table text of version 4.
inline constexpr uint32_t kQueryTablesFormatXml = 3;

// An answer of 0 without text sends the caller to the table resource of the connector's own module.
ZRBOND_BEGIN_SHARED
struct QueryTablesRequest {
  uint32_t version;
  Guid class_id;
  uint32_t has_text;  // answer
  char* text;         // answer: on the process heap; the caller frees it
  uint16_t reserved1;
  char* tracked_file;                          // answer: the file to watch for changes, if not the connector's module
  platform::GlobalHandle tracked_file_handle;  // answer: the locked block that holds it; the caller frees it
  uint16_t flag;
  char configuration_folder[kPeerPathSize];
  uint16_t language_id;
  uint32_t format;  // answer
  uint8_t reserved2[12];
  char configuration_name[kPeerPathSize];
};
ZRBOND_END_SHARED
ZRBOND_ASSERT_SHARED_SIZE(QueryTablesRequest, 3178);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, class_id, 4);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, has_text, 20);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, text, 24);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, tracked_file, 30);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, tracked_file_handle, 34);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, flag, 38);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, configuration_folder, 40);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, language_id, 1600);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, format, 1602);
ZRBOND_ASSERT_SHARED_OFFSET(QueryTablesRequest, configuration_name, 1618);

inline constexpr ConnectorEntryPoint<QueryTablesRequest*> kZRQueryTables{"ZRQueryTables"};

}  // namespace zrbond
