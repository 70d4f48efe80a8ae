// Sessions with the connector host module ("zrsdk.fil"), through which every connector is reached, and what all of its
// entry points have in common.
//
// An entry point takes a zero-filled request block and answers 0 or a code of connector_codes.h. Texts are UTF-8.
// Members named `unused_N`, N being their offset on 32-bit Windows, stay zero; those named `one_...` are always 1.
#pragma once

#include <cstdint>

#include "peers/connector_codes.h"
#include "peers/translator_context.h"
#include "platform/abi.h"
#include "platform/memory.h"
#include "zrbond/base.h"
#include "zrbond/sync_engine.h"

namespace zrbond {

class CZRXProfile;
struct SystemRecord;

inline constexpr char kConnectorHostFileName[] = "zrsdk.fil";

// The name and the parameters of one entry point.
template <typename... Parameters>
struct ConnectorEntryPoint {
  using Pointer = int32_t(ZRBOND_STDCALL*)(Parameters...);

  const char* name;
};

// What a session is opened for: one of the host's kRole... values, or kRoleInformation.
using ConnectorKind = int32_t;
inline constexpr ConnectorKind kRoleInformation = 9;

// The module's own value for an open session.
using ConnectorSessionHandle = uintptr_t;
inline constexpr ConnectorSessionHandle kNoConnectorSession = 0xFFFFFFFF;

ZRBOND_BEGIN_SHARED

// Filled by a module that answers kConnectorReportedError. The text is optional; its global block passes to the caller.
struct ReportedError {
  platform::GlobalHandle text_handle;
  char* text;
  Result result;
};

struct ConnectorSessionRequest {
  uint8_t unused_0[3161];
  uint32_t run_flags;  // of the translator context
  uint8_t unused_3165[2];
  char configuration_name[kPeerPathSize];
  SystemRecord* system;  // followed by its sections; stays in place while the session is open
  ConnectorKind kind;
  CZRXProfile* profile;  // holds only the profile's path, and lives only during the call
  uint16_t one_4739;
  ReportedError error;
  uint16_t one_4753;
  char configuration_folder[kPeerPathSize];
  uint16_t language_id;
  TranslatorRequestFn request_callback;
  TranslatorContext* context;
};

// One session. It stays in place from ZRBeginSession to ZREndSession.
struct ConnectorSessionBlock {
  ConnectorSessionHandle session;  // written by ZRBeginSession
  int32_t use_count;
  ConnectorSessionRequest request;
  ConnectorKind kind;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(ReportedError, 12);
ZRBOND_ASSERT_SHARED_SIZE(ConnectorSessionRequest, 6325);
ZRBOND_ASSERT_SHARED_SIZE(ConnectorSessionBlock, 6337);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, use_count, 4);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request, 8);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.run_flags, 3169);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.configuration_name, 3175);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.system, 4735);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.kind, 4739);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.profile, 4743);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.one_4739, 4747);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.error, 4749);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.one_4753, 4761);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.configuration_folder, 4763);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.language_id, 6323);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.request_callback, 6325);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, request.context, 6329);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorSessionBlock, kind, 6333);

inline constexpr ConnectorEntryPoint<ConnectorSessionRequest*, ConnectorSessionBlock*> kZRBeginSession{
    "ZRBeginSession"};
// The second argument is 0, and the answer is not used.
inline constexpr ConnectorEntryPoint<ConnectorSessionBlock*, uint32_t> kZREndSession{"ZREndSession"};

}  // namespace zrbond
