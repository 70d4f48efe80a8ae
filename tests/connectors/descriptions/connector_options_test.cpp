#include "connectors/descriptions/connector_options.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "connectors/descriptions/connector_request_info.h"
#include "shared_memory.h"
#include "support/allocation_watch/allocation_watch.h"
#include "support/getters.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

char* TaskText(const char* text) { return standin::AllocateText(platform::AllocateTask, text); }

// The option "abc" with the values "on" and null, and one that has a count but neither name nor values.
Owned<IConnectorOptionsList> TwoOptions() {
  auto* options = standin::AllocateArray<ConnectorOption>(platform::AllocateTask, 2);
  options[0] = {7, TaskText("abc"), standin::AllocateArray<char*>(platform::AllocateTask, 2), 2, 9};
  options[0].values[0] = TaskText("on");
  options[1].value_count = 1;
  return Owned<IConnectorOptionsList>(new CConnectorOptionsListImpl(options, 2, true));
}

TEST(ConnectorOptionsTest, AnOptionGivesItsNumbersAndValuesEvenAfterItsListIsGone) {
  const auto option = GotItem<IConnectorOption>(*TwoOptions(), 0);
  EXPECT_EQ(Got(*option, &IConnectorOption::GetId), 7u);
  EXPECT_EQ(Got(*option, &IConnectorOption::GetSelected), 9u);
  EXPECT_EQ(Got(*option, &IConnectorOption::GetValueCount), 2u);

  Char buffer[8] = {};
  int32_t size = 8;
  EXPECT_EQ(option->GetValue(0, buffer, &size), kOk);
  EXPECT_EQ(std::u16string(buffer), u"on");
  EXPECT_EQ(size, 4);
  EXPECT_EQ(option->GetValue(1, buffer, &size), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(option->GetValue(2, buffer, &size), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(option->GetValue(-1, buffer, &size), SE_E_NULL_POINTER);
  EXPECT_EQ(GotItem<IConnectorOption>(*TwoOptions(), 1)->GetValue(0, buffer, &size), SE_E_INVALID_OBJECT_STATE);
}

TEST(ConnectorOptionsTest, ANameReportsOneCharacterMoreThanItNeedsUnlessItIsMissing) {
  const struct {
    int32_t option;
    int32_t room;
    Result result;
    int32_t size;
  } cases[] = {{0, 3, SE_E_BUFFER_TOO_SMALL, 5},
               {0, 4, kOk, 5},
               {0, -1, SE_E_NULL_POINTER, -1},
               {1, 4, kOk, 1},
               {1, 0, SE_E_BUFFER_TOO_SMALL, 0}};
  for (const auto& expected : cases) {
    Char buffer[4] = {};
    int32_t size = expected.room;
    EXPECT_EQ(GotItem<IConnectorOption>(*TwoOptions(), expected.option)->GetName(buffer, &size), expected.result);
    EXPECT_EQ(size, expected.size);
  }
}

TEST(ConnectorOptionsTest, AListChecksItsIndexAndFreesOnlyAnArrayThatItOwns) {
  IConnectorOption* option = nullptr;
  EXPECT_EQ(Got(*TwoOptions(), &IConnectorOptionsList::GetCount), 2u);
  EXPECT_EQ(TwoOptions()->GetItem(2, &option), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(TwoOptions()->GetItem(-1, &option), SE_E_NULL_POINTER);

  char name[] = "borrowed";
  ConnectorOption borrowed = {.name = name};
  CConnectorOptionsListImpl copy(&borrowed, 1, false);
  EXPECT_EQ(GotText(*GotItem<IConnectorOption>(copy, 0), &IConnectorOption::GetName), u"borrowed");

  CConnectorOptionsListImpl empty(nullptr, 3, true);
  uint32_t count = 0;
  EXPECT_EQ(empty.GetCount(&count), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(empty.GetItem(0, &option), SE_E_OBJECT_CREATE_FAILED);
}

TEST(ConnectorOptionsTest, ADeepCopyLeavesTheArrayToTheCaller) {
  char name[] = "mode";
  char first[] = "fast";
  char* values[] = {first, nullptr};
  ConnectorOption source[] = {{3, name, values, 2, 1}, {4, nullptr, nullptr, 0, 0}};
  CConnectorOptionsListImpl copy(source, 2, /*deep_copy=*/true, /*owned=*/true);
  std::ranges::fill(name, 'x');
  std::ranges::fill(first, 'x');

  EXPECT_EQ(Got(copy, &IConnectorOptionsList::GetCount), 2u);
  const auto option = GotItem<IConnectorOption>(copy, 0);
  EXPECT_EQ(GotText(*option, &IConnectorOption::GetName), u"mode");
  EXPECT_EQ(Got(*option, &IConnectorOption::GetId), 3u);
  EXPECT_EQ(Got(*option, &IConnectorOption::GetSelected), 1u);
  Char buffer[8] = {};
  int32_t size = 8;
  EXPECT_EQ(option->GetValue(0, buffer, &size), kOk);
  EXPECT_EQ(std::u16string(buffer), u"fast");
  EXPECT_EQ(option->GetValue(1, buffer, &size), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(GotText(*GotItem<IConnectorOption>(copy, 1), &IConnectorOption::GetName), u"");

  // A copy replaces what the list held; a null array of options is refused and changes nothing.
  EXPECT_EQ(copy.CopyFrom(nullptr, 1), SE_E_NULL_POINTER);
  EXPECT_EQ(Got(copy, &IConnectorOptionsList::GetCount), 2u);
  EXPECT_EQ(copy.CopyFrom(source + 1, 1), kOk);
  EXPECT_EQ(Got(copy, &IConnectorOptionsList::GetCount), 1u);
  EXPECT_EQ(copy.CopyFrom(nullptr, 0), kOk);
  uint32_t count = 0;
  EXPECT_EQ(copy.GetCount(&count), SE_E_OBJECT_CREATE_FAILED);
}

TEST(ConnectorOptionsTest, ACopyThatRunsOutOfMemoryLeavesAnEmptyList) {
  char name[] = "mode";
  char* values[] = {name, name, name};
  const ConnectorOption source[] = {{1, name, values, 3, 0}, {2, name, values, 3, 0}};
  CConnectorOptionsListImpl list(const_cast<ConnectorOption*>(source), 1, /*deep_copy=*/true, /*owned=*/false);
  size_t needed = 0;
  {
    const AllocationWatch watch;
    ASSERT_EQ(list.CopyFrom(source, 2), kOk);
    needed = watch.count();
  }
  ASSERT_GT(needed, 2u);  // the array, and each option's texts
  for (size_t allowed = 0; allowed < needed; ++allowed) {
    Result result = kOk;
    {
      const AllocationWatch watch(allowed);
      result = list.CopyFrom(source, 2);
    }
    EXPECT_EQ(result, SE_E_OUT_OF_MEMORY) << allowed;
    uint32_t count = 0;
    EXPECT_EQ(list.GetCount(&count), SE_E_OBJECT_CREATE_FAILED) << allowed;
  }
}

TEST(ConnectorRequestInfoTest, GivesTheRequestAndTheSizeOfItsData) {
  const uint8_t input[] = {1, 2, 3};
  CConnectorRequestInfo request(5, nullptr, 6, 7, input, sizeof(input));
  EXPECT_EQ(Got(request, &IConnectorRequestInfo::GetRequestCode), 5u);
  EXPECT_EQ(Got(request, &IConnectorRequestInfo::GetGuid), Guid{});
  uint32_t second = 0;
  EXPECT_EQ(request.GetParameters(nullptr, &second), kOk);
  EXPECT_EQ(second, 7u);

  uint8_t buffer[3] = {};
  uint32_t size = 0;
  EXPECT_EQ(request.GetInputData(nullptr, &size), kOk);
  EXPECT_EQ(size--, 3u);
  EXPECT_EQ(request.GetInputData(buffer, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(request.GetInputData(buffer, &size), kOk);
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3));
}

TEST(ConnectorRequestInfoTest, KeepsACopyOfTheLastAnswer) {
  CConnectorRequestInfo request(5, nullptr, 0, 0, nullptr, 0);
  uint8_t answer[] = {1, 2, 3};
  EXPECT_EQ(request.SetOutputData(nullptr, 0), SE_E_NULL_POINTER);
  EXPECT_FALSE(request.HasOutputData());
  EXPECT_EQ(request.SetOutputData(answer, 0), kOk);
  EXPECT_TRUE(request.HasOutputData());

  EXPECT_EQ(request.SetOutputData(answer, 3), kOk);
  EXPECT_EQ(request.SetOutputData(answer + 1, 2), kOk);
  answer[1] = 0;
  EXPECT_EQ(Bytes(request.GetOutputData().begin(), request.GetOutputData().end()), (Bytes{2, 3}));
}

}  // namespace
}  // namespace zrbond::test
