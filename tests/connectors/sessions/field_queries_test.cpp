#include <gmock/gmock.h>

#include "connectors/sessions/field_values_query.h"
#include "shared_memory.h"
#include "support/connectors_fixture/open_configuration.h"
#include "support/table_fixtures/table_fixtures.h"
#include "valuemaps/field_value_list.h"
#include "zrbond/owned.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

constexpr SectionKey kAddresses = {kSectionTypeAddresses, 0};

class UpdateFieldsTest : public ConnectorsFixture {
 protected:
  [[nodiscard]] Result Update(SectionKey section = kAddresses) {
    return WithConnectorSession(sessions(), kPhone.class_id, kRoleFields, [&] {
      CSessionUtilityHolder* holder = nullptr;
      const CFieldAccessor* accessor = nullptr;
      RETURN_IF_FAILED(sessions().GetUtilityHolder(&kPhone.class_id, &holder));
      RETURN_IF_FAILED(holder->GetFieldAccessor(section.type, section.sub_type, &accessor));
      return accessor->UpdateFields(fields_, "text", &updated_);
    });
  }

  std::vector<FieldRecord> fields_ = {MakeField({1, "One"}), MakeField({2, "Two"})};
  std::vector<FieldRecord> updated_;
};

TEST_F(UpdateFieldsTest, GivesTheNewFieldsOnlyWhenTheConnectorHasOthers) {
  ASSERT_EQ(Update(), kOk);
  EXPECT_THAT(updated_, IsEmpty());

  folder().Write("phone/addresses.fields", "Two\r\nShoe Size\n");
  ASSERT_EQ(Update(), kOk);
  ASSERT_EQ(updated_.size(), 3u);
  EXPECT_EQ(FixedText(updated_[1].Name), "Two");
  EXPECT_EQ(FixedText(updated_[2].Name), "Shoe Size");

  EXPECT_EQ(Update({kSectionTypeAddresses, 1}), SE_E_CODE_15368);
  EXPECT_EQ(host().CallCount(kZRUpdateFields), 2);
}

TEST_F(UpdateFieldsTest, NamesTheSectionAndTheConfiguration) {
  host().On(kZRUpdateFields, [&](FieldUpdateRequestBlock* request) {
    EXPECT_STREQ(request->text, "text");
    EXPECT_EQ(FixedText(request->section->Name), "Contacts");
    EXPECT_EQ(std::string(request->profile_path), configuration().GetProfilePath());
    EXPECT_EQ(FixedText(request->configuration_name), kName);
    EXPECT_EQ(FixedText(request->configuration_folder), folder().path());
    EXPECT_THAT((std::vector<int64_t>{*request->field_count, request->system_id, request->section_id,
                                      request->one_after_name, request->one_before_folder}),
                ElementsAre(2, kPhone.system_id, 2, 1, 1));
    return kConnectorCancelled;
  });
  EXPECT_EQ(Update(), SE_E_CANCELLED);
}

TEST_F(UpdateFieldsTest, ACountMustFitItsBlock) {
  const struct {
    bool has_block;
    uint32_t count;
    Result result;
  } cases[] = {{true, 0, kOk},
               {true, 2, SE_E_CONNECTOR_REQUEST_FAILED},
               {true, 0xFFFFFFFF, SE_E_CONNECTOR_REQUEST_FAILED},
               {false, 1, SE_E_CONNECTOR_REQUEST_FAILED}};
  for (const auto& reply : cases) {
    host().On(kZRUpdateFields, [&](FieldUpdateRequestBlock* request) {
      *request->fields = reply.has_block ? standin::AllocateGlobalCopy(BytesOf(fields_[0])) : nullptr;
      *request->field_count = reply.count;
      return 0;
    });
    EXPECT_EQ(Update(), reply.result) << reply.count;
    EXPECT_THAT(updated_, IsEmpty());
  }
}

class FieldValuesQueryTest : public ConnectorsFixture {
 protected:
  [[nodiscard]] Result Query(const std::string& label = "Group") {
    return QueryConnectorFieldValues(sessions(), kPhone.class_id, MakeField({1, label}), kAddresses, Out(list_));
  }

  const std::vector<CFieldValueListImpl::Value>& values() { return static_cast<CFieldValueListImpl&>(*list_).values(); }

  Owned<IFieldValueList> list_;
};

TEST_F(FieldValuesQueryTest, GivesTheConnectorsValuesWithinASessionOfItsOwn) {
  ASSERT_EQ(Query(), kOk);
  EXPECT_THAT(values(), ElementsAre(FieldsAre(1, u"Work"), FieldsAre(2, u"Friends"), FieldsAre(3, u"Home")));
  EXPECT_THAT(host().calls, ElementsAre("ZRBeginSession", "ZRQueryFieldValues", "ZREndSession"));
}

TEST_F(FieldValuesQueryTest, LeavesOutAValueWithoutAText) {
  host().On(kZRQueryFieldValues, [&](FieldValuesRequest* request) {
    const int32_t answer = host().CallStandIn(kZRQueryFieldValues, request);
    platform::FreeTask(std::exchange(request->texts[1], nullptr));
    return answer;
  });
  ASSERT_EQ(Query(), kOk);
  EXPECT_THAT(values(), ElementsAre(FieldsAre(1, u"Work"), FieldsAre(3, u"Home")));
}

TEST_F(FieldValuesQueryTest, AFailureGivesNoListAndStillEndsTheSession) {
  EXPECT_EQ(Query("Notes"), SE_E_CONNECTOR_NO_DATA);
  for (const int32_t answer : {1, kConnectorCancelled, kConnectorReportedError, 4260}) {
    host().Answer(kZRQueryFieldValues, answer);
    EXPECT_EQ(Query(), E_FAIL) << answer;
  }
  // Values that come with a failure are freed all the same (the leak check sees them).
  host().On(kZRQueryFieldValues, [&](FieldValuesRequest* request) {
    host().CallStandIn(kZRQueryFieldValues, request);
    return 1;
  });
  EXPECT_EQ(Query(), E_FAIL);
  for (const int32_t count_without_arrays : {2, -1}) {
    host().On(kZRQueryFieldValues, [=](FieldValuesRequest* request) {
      request->count = count_without_arrays;
      return 0;
    });
    EXPECT_EQ(Query(), SE_E_CONNECTOR_REQUEST_FAILED);
  }
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(host().CallCount(kZREndSession), host().CallCount(kZRBeginSession));
}

}  // namespace
}  // namespace zrbond::test
