// The entry points by which a host, through the engine, reaches a connector's users, options and checks. The
// conventions are those of connector_session.h.
#pragma once

#include <cstdint>

#include "peers/connector_requests.h"
#include "peers/connector_session.h"

namespace zrbond {

// Passes a connector's message on to the host. `engine` is the value that came with the callback.
using ConnectorMessageFn = Result(ZRBOND_STDCALL*)(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* engine);

// UserRequest::query_value, whose meaning is the module's.
inline constexpr uint32_t kQueryUserValue = 4;

// The second argument of the two entry points that get or set options.
inline constexpr uint32_t kGetConnectorOptions = 0;
inline constexpr uint32_t kSetConnectorOptions = 1;

// The type and sub-type of a SectionRequest that is about no one section.
inline constexpr uint16_t kNoSectionType = 0xFFFF;

ZRBOND_BEGIN_SHARED

// `name`, `name_size` and `query_value` are for ZRQueryUser only.
struct UserRequest {
  ConnectorSessionHandle session;
  char* name;           // the caller's buffer
  uint32_t* name_size;  // its size
  uint8_t unused_12[8];
  uint32_t query_value;
  ReportedError error;
};

struct UserListRequest {
  ConnectorSessionHandle session;
  Char** names;  // answer; the caller frees each name and the array with the task allocator
  int32_t count;
  ReportedError error;
};

// The three values are the host's.
struct OptionsRequest {
  uint8_t unused_0[24];
  ConnectorSessionHandle session;
  uint32_t value;
  uint16_t first;
  uint16_t second;
  ReportedError error;
  uint32_t unused_48;
};

// How the option and check requests begin.
struct ConnectorCaller {
  ConnectorMessageFn callback;
  void* engine;
  Guid connector;
  ConnectorSessionHandle session;
};

struct SectionRequest {
  ConnectorCaller caller;
  uint32_t unused_28;
  uint16_t section_type;
  uint16_t section_sub_type;
  ReportedError error;
  uint32_t unused_48;
};

// What the three option requests share.
struct OptionRequestHead {
  ConnectorCaller caller;
  int32_t section_type;
  int32_t section_sub_type;
  ReportedError error;
};

struct OptionListRequest {
  OptionRequestHead head;
  ConnectorOption* options;  // answer, which the caller frees
  int32_t count;
};

struct NamedOptionRequest {
  OptionRequestHead head;
  const Char* name;  // as the host gave it
  char* value;       // the answer to a get lies in task memory, which the caller frees
};

struct AllOptionsRequest {
  OptionRequestHead head;
  int32_t size;  // a get is told the buffer's size and answers with that of the data
  void* data;
};

// The sections that ZRValidateConfiguration is to check: this head, followed by `capacity` entries.
struct ValidatedSections {
  uint32_t used;
  uint32_t capacity;
};

struct ValidatedSection {
  uint32_t unused_0;
  uint16_t section_type;
  uint16_t section_sub_type;
  uint32_t usable;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(UserRequest, 36);
ZRBOND_ASSERT_SHARED_OFFSET(UserRequest, name, 4);
ZRBOND_ASSERT_SHARED_OFFSET(UserRequest, name_size, 8);
ZRBOND_ASSERT_SHARED_OFFSET(UserRequest, query_value, 20);
ZRBOND_ASSERT_SHARED_OFFSET(UserRequest, error, 24);

ZRBOND_ASSERT_SHARED_SIZE(UserListRequest, 24);
ZRBOND_ASSERT_SHARED_OFFSET(UserListRequest, names, 4);
ZRBOND_ASSERT_SHARED_OFFSET(UserListRequest, count, 8);
ZRBOND_ASSERT_SHARED_OFFSET(UserListRequest, error, 12);

ZRBOND_ASSERT_SHARED_SIZE(OptionsRequest, 52);
ZRBOND_ASSERT_SHARED_OFFSET(OptionsRequest, session, 24);
ZRBOND_ASSERT_SHARED_OFFSET(OptionsRequest, value, 28);
ZRBOND_ASSERT_SHARED_OFFSET(OptionsRequest, first, 32);
ZRBOND_ASSERT_SHARED_OFFSET(OptionsRequest, second, 34);
ZRBOND_ASSERT_SHARED_OFFSET(OptionsRequest, error, 36);

ZRBOND_ASSERT_SHARED_SIZE(ConnectorCaller, 28);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorCaller, engine, 4);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorCaller, connector, 8);
ZRBOND_ASSERT_SHARED_OFFSET(ConnectorCaller, session, 24);

ZRBOND_ASSERT_SHARED_SIZE(SectionRequest, 52);
ZRBOND_ASSERT_SHARED_OFFSET(SectionRequest, section_type, 32);
ZRBOND_ASSERT_SHARED_OFFSET(SectionRequest, section_sub_type, 34);
ZRBOND_ASSERT_SHARED_OFFSET(SectionRequest, error, 36);

ZRBOND_ASSERT_SHARED_OFFSET(OptionRequestHead, section_type, 28);
ZRBOND_ASSERT_SHARED_OFFSET(OptionRequestHead, section_sub_type, 32);
ZRBOND_ASSERT_SHARED_OFFSET(OptionRequestHead, error, 36);
ZRBOND_ASSERT_SHARED_SIZE(OptionListRequest, 56);
ZRBOND_ASSERT_SHARED_OFFSET(OptionListRequest, count, 52);
ZRBOND_ASSERT_SHARED_SIZE(NamedOptionRequest, 56);
ZRBOND_ASSERT_SHARED_OFFSET(NamedOptionRequest, value, 52);
ZRBOND_ASSERT_SHARED_SIZE(AllOptionsRequest, 56);
ZRBOND_ASSERT_SHARED_OFFSET(AllOptionsRequest, data, 52);

static_assert(sizeof(ValidatedSections) == 8 && sizeof(ValidatedSection) == 12);

// On a kRoleUsers session. The second arguments are the host's own.
inline constexpr ConnectorEntryPoint<UserRequest*> kZRQueryUser{"ZRQueryUser"};
inline constexpr ConnectorEntryPoint<UserRequest*, uint32_t*> kZRQueryUserFlags{"ZRQueryUserFlags"};
inline constexpr ConnectorEntryPoint<UserListRequest*> kZRQueryUserList{"ZRQueryUserList"};
inline constexpr ConnectorEntryPoint<UserRequest*, const Char*> kZRSetUserNameForConnector{"ZRSetUserNameForConnector"};

// On a kRoleOptions session.
inline constexpr ConnectorEntryPoint<OptionsRequest*> kZROptions{"ZROptions"};
inline constexpr ConnectorEntryPoint<OptionListRequest*> kZRQueryConnectorOptions{"ZRQueryConnectorOptions"};
inline constexpr ConnectorEntryPoint<NamedOptionRequest*, uint32_t> kZRGetSetConnectorOptionByName{
    "ZRGetSetConnectorOptionByName"};
inline constexpr ConnectorEntryPoint<AllOptionsRequest*, uint32_t> kZRGetSetAllConnectorOptions{
    "ZRGetSetAllConnectorOptions"};
inline constexpr ConnectorEntryPoint<SectionRequest*> kZRValidSectionToConfigure{"ZRValidSectionToConfigure"};
inline constexpr ConnectorEntryPoint<SectionRequest*> kZRValidateSectionConfiguration{"ZRValidateSectionConfiguration"};
// After the sections come the library's folder, the configuration's name and 0.
inline constexpr ConnectorEntryPoint<const ValidatedSections*, const char*, const char*, uint32_t, SectionRequest*>
    kZRValidateConfiguration{"ZRValidateConfiguration"};

}  // namespace zrbond
