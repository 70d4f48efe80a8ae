// Reading and setting a connector's options.
#include <memory>

#include "connectors/descriptions/connector_options.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "platform/text.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

constexpr AnswerRules kSectionOptionRules = {.entry_point_missing = SE_E_CONNECTOR_NOT_READY,
                                             .fallback = SE_E_CONNECTOR_OPERATION_FAILED};
constexpr AnswerRules kConnectorOptionsRules = {.entry_point_missing = SE_E_ENTRY_POINT_MISSING,
                                                .fallback = SE_E_CONNECTOR_OPERATION_FAILED};

}  // namespace

// Fills in the head of `request` and sends it.
template <typename Request, typename... Rest>
Result CSyncEngineImpl::CallOptionEntryPoint(ConnectorEntryPoint<Request*, Rest...> entry_point, const Guid* connector,
                                             int32_t type, int32_t subtype, Request* request, Rest... rest) {
  ConnectorLink link;
  RETURN_IF_FAILED(FindSectionSession(connector, type, subtype, &link));
  request->head = {.caller = CallerFor(*connector, link), .section_type = type, .section_sub_type = subtype};
  return CallConnector(link, entry_point, kSectionOptionRules, &request->head.error, request, rest...);
}

Result CSyncEngineImpl::QueryConnectorOptions(const Guid* connector, int32_t type, int32_t subtype,
                                              IConnectorOptionsList** options) {
  return WhenInitialized([&] {
    if (!options) return SE_E_NULL_POINTER;
    OptionListRequest request{};
    const Result answer = CallOptionEntryPoint(kZRQueryConnectorOptions, connector, type, subtype, &request);
    // Takes the connector's array, also after a failure.
    auto list = std::make_unique<CConnectorOptionsListImpl>(request.options, request.count, /*owned=*/true);
    RETURN_IF_FAILED(answer);
    *options = list.release();
    return kOk;
  });
}

Result CSyncEngineImpl::SetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name,
                                                 const Char* value) {
  return WhenInitialized([&] {
    if (!value) return SE_E_NULL_POINTER;
    std::string text = platform::Utf16ToUtf8(value);
    NamedOptionRequest request{.name = name, .value = text.data()};
    return CallOptionEntryPoint(kZRGetSetConnectorOptionByName, connector, type, subtype, &request,
                                kSetConnectorOptions);
  });
}

Result CSyncEngineImpl::GetConnectorOptionByName(const Guid* connector, int32_t type, int32_t subtype, const Char* name,
                                                 Char* buffer, int32_t* size) {
  return WhenInitialized([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    NamedOptionRequest request{.name = name};
    const Result answer =
        CallOptionEntryPoint(kZRGetSetConnectorOptionByName, connector, type, subtype, &request, kGetConnectorOptions);
    const platform::TaskPtr<char> value(request.value);  // the connector's, also after a failure
    RETURN_IF_FAILED(answer);
    if (!value) return SE_E_CONNECTOR_OPERATION_FAILED;
    return CopyTextOut(platform::Utf8ToUtf16(value.get()), buffer, size);
  });
}

Result CSyncEngineImpl::GetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, void* buffer,
                                               int32_t* size) {
  return WhenInitialized([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    AllOptionsRequest request{.size = *size, .data = buffer};
    const Result result =
        CallOptionEntryPoint(kZRGetSetAllConnectorOptions, connector, type, subtype, &request, kGetConnectorOptions);
    *size = request.size;  // after a failure too: it is then the size needed
    return result;
  });
}

Result CSyncEngineImpl::SetAllConnectorOptions(const Guid* connector, int32_t type, int32_t subtype, const void* data,
                                               int32_t size) {
  return WhenInitialized([&] {
    if (!data) return SE_E_NULL_POINTER;
    AllOptionsRequest request{.size = size, .data = const_cast<void*>(data)};  // a set only reads it
    return CallOptionEntryPoint(kZRGetSetAllConnectorOptions, connector, type, subtype, &request, kSetConnectorOptions);
  });
}

Result CSyncEngineImpl::ConnectorOptions(const Guid* connector, uint32_t value, uint16_t first, uint16_t second) {
  if (!connector) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    int16_t system_id = kNoSystemId;
    RETURN_IF_FAILED(ReadSystemRecord(m_ConfigurationMgr, connector, &system_id));
    ConnectorLink link;
    RETURN_IF_FAILED(m_SessionManager.GetSession(connector, kRoleOptions, &link));
    OptionsRequest request{.session = link.session, .value = value, .first = first, .second = second};
    return CallConnector(link, kZROptions, kConnectorOptionsRules, &request.error, &request);
  });
}

}  // namespace zrbond
