#include "connectors/sessions/field_values_query.h"

#include <memory>
#include <vector>

#include "platform/text.h"
#include "valuemaps/field_value_list.h"

namespace zrbond {
namespace {

constexpr AnswerMeaning kMeanings[] = {{kConnectorNoData, SE_E_CONNECTOR_NO_DATA}};
constexpr AnswerRules kRules = {.entry_point_missing = SE_E_CONNECTOR_NOT_READY,
                                .fallback = E_FAIL,
                                .general_meanings = false,
                                .listed = kMeanings};

// Frees the texts and the ids, whatever comes of it: they are ours once the connector has answered, also when its
// answer is a failure. The array of text pointers stays the connector's.
[[nodiscard]] Result TakeValues(Result answered, const FieldValuesRequest& answer, IFieldValueList** values) {
  const platform::TaskPtr<uint32_t> ids(answer.ids);
  std::vector<platform::TaskPtr<char>> texts;
  for (int32_t i = 0; answer.texts && i < answer.count; ++i) texts.emplace_back(answer.texts[i]);
  RETURN_IF_FAILED(answered);
  if (answer.count < 0 || (answer.count > 0 && (!answer.texts || !ids))) return SE_E_CONNECTOR_REQUEST_FAILED;

  auto list = std::make_unique<CFieldValueListImpl>();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i]) RETURN_IF_FAILED(list->Add(ids.get()[i], platform::Utf8ToUtf16(texts[i].get()).c_str()));
  }
  *values = list.release();
  return kOk;
}

}  // namespace

Result QueryConnectorFieldValues(CSessionManager& sessions, const Guid& connector, const FieldRecord& field,
                                 SectionKey section, IFieldValueList** values) {
  return WithConnectorSession(sessions, connector, kRoleFields, [&] {
    ConnectorLink link;
    RETURN_IF_FAILED(sessions.GetSession(&connector, kRoleFields, &link));
    FieldValuesRequest request{
        .session = link.session, .field = &field, .section_type = section.type, .section_sub_type = section.sub_type};
    const Result answered = CallConnector(link, kZRQueryFieldValues, kRules, nullptr, &request);
    return TakeValues(answered, request, values);
  });
}

}  // namespace zrbond
