#include "results/callbacks/confirmation_data.h"
#include "results/callbacks/conflict_resolution_data.h"
#include "support/engine_fixture/engine_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Answers a request with the bytes that came with it.
class EchoingCallback : public RecordingCallback {
 public:
  using RecordingCallback::RecordingCallback;

  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo* request) override {
    uint8_t input[8];
    uint32_t size = sizeof(input);
    EXPECT_EQ(request->GetInputData(input, &size), kOk);
    EXPECT_EQ(request->SetOutputData(input, size), kOk);
    return RecordingCallback::OnConnectorRequest(request);
  }
};

class HostCallbacksTest : public EngineFixture {
 protected:
  SyncCallbackList* list() { return engine_->context().session->callback_list; }

  [[nodiscard]] Result Request() {
    void* reply = nullptr;
    uint32_t size = 0;
    const Result result =
        TranslatorRequestCallback(&kPhone.class_id, 77, 1, 2, "abc", 3, &reply, &size, &engine_->context());
    const platform::TaskPtr<char> owner(static_cast<char*>(reply));
    reply_ = owner ? std::string(owner.get(), size) : "";
    return result;
  }

  std::string reply_;
};

TEST_F(HostCallbacksTest, TheTranslatorSeesEveryRegistrationAndTheDataThatWasAskedFor) {
  RecordingCallback confirming(kCallbackConfirmations);
  RecordingCallback resolving(kCallbackConflicts | kCallbackProgress);
  ASSERT_EQ(engine_->RegisterSyncCallback(&confirming), kOk);
  EXPECT_NE(+list()->confirmation, nullptr);
  EXPECT_EQ(+list()->conflict, nullptr);
  EXPECT_EQ(translator_.values[ZRXV_HOST_CALLBACKS], 0u);

  ASSERT_EQ(engine_->RegisterSyncCallback(&resolving), kOk);
  ASSERT_EQ(engine_->RegisterSyncCallback(&confirming), kOk);
  EXPECT_EQ(translator_.values[ZRXV_HOST_CALLBACKS], 1u);
  ASSERT_EQ(engine_->UnregisterSyncCallback(&confirming), kOk);
  EXPECT_THAT(std::vector(list()->callbacks, list()->callbacks + list()->count), ElementsAre(&resolving, &confirming));

  ASSERT_EQ(engine_->UnregisterSyncCallback(&resolving), kOk);
  EXPECT_EQ(engine_->UnregisterSyncCallback(&resolving), SE_E_NOT_FOUND);
  EXPECT_NE(+list()->conflict, nullptr);
  ASSERT_EQ(engine_->UnregisterSyncCallback(&confirming), kOk);
  EXPECT_EQ(list(), nullptr);

  ASSERT_EQ(engine_->RegisterSyncCallback(&confirming), kOk);
  Reopen();
  EXPECT_EQ(engine_->UnregisterSyncCallback(&confirming), SE_E_NOT_FOUND);
}

TEST_F(HostCallbacksTest, TheDataObjectsKnowWhichSectionIsRunning) {
  RecordingCallback callback(kCallbackConfirmations | kCallbackConflicts);
  ASSERT_EQ(engine_->RegisterSyncCallback(&callback), kOk);
  Pair(kTodos);
  ASSERT_EQ(engine_->Synchronize(kTodos, nullptr), kOk);
  int32_t confirmed = -1;
  uint32_t resolved = 0;
  EXPECT_EQ(list()->confirmation->GetAnswer(&confirmed), kOk);
  EXPECT_EQ(list()->conflict->GetUserChoice(&resolved), kOk);
  EXPECT_EQ(confirmed, kTodos);
  EXPECT_EQ(resolved, uint32_t{kTodos});
}

TEST_F(HostCallbacksTest, RequestsGoToTheLastCallbackOnly) {
  constexpr Result kCannotAnswer = MakeResult(0x800410AC);
  EXPECT_EQ(Request(), kCannotAnswer);

  EchoingCallback first(kCallbackConnectorRequests);
  RecordingCallback deaf(kCallbackConnectorMessages);
  EXPECT_EQ(engine_->RegisterSyncCallback(&first), kOk);
  EXPECT_EQ(engine_->RegisterSyncCallback(&deaf), kOk);
  EXPECT_EQ(Request(), kCannotAnswer);
  EXPECT_THAT(first.calls, IsEmpty());

  EXPECT_EQ(engine_->UnregisterSyncCallback(&deaf), kOk);
  const std::pair<Result, Result> answers[] = {
      {kOk, kOk},
      {1, 1},
      {SE_E_CANCELLED, MakeResult(0x80040FB1)},
      {SE_E_CODE_15391, MakeResult(0x800410AD)},
      {E_FAIL, kCannotAnswer},
  };
  for (const auto& [answer, expected] : answers) {
    first.answer = answer;
    EXPECT_EQ(Request(), expected);
    EXPECT_EQ(reply_, Succeeded(answer) ? "abc" : "");
  }
  EXPECT_EQ(first.calls.front(), "request 77");
}

TEST_F(HostCallbacksTest, MessagesGoToEachCallbackUntilOneFails) {
  RecordingCallback passing(kCallbackConnectorMessages, E_NOTIMPL);
  RecordingCallback deaf(kCallbackConnectorRequests);
  RecordingCallback cancelling(kCallbackConnectorMessages, SE_E_CANCELLED);
  RecordingCallback last(kCallbackConnectorMessages);
  for (RecordingCallback* callback : {&passing, &deaf, &cancelling, &last})
    EXPECT_EQ(engine_->RegisterSyncCallback(callback), kOk);

  EXPECT_EQ(ConnectorMessageCallback(1, 2, 3, 4, engine_.get()), MakeResult(0x80040FB1));
  EXPECT_THAT(cancelling.calls, ElementsAre("message 1 2 3 4"));
  EXPECT_THAT(deaf.calls, IsEmpty());
  EXPECT_THAT(last.calls, IsEmpty());

  cancelling.answer = kOk;
  last.answer = E_NOTIMPL;
  EXPECT_EQ(ConnectorMessageCallback(1, 2, 3, 4, engine_.get()), kOk);
  EXPECT_EQ(last.calls.size(), 1u);
}

}  // namespace
}  // namespace zrbond::test
