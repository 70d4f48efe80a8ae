// What a host does over and over, on the public interfaces alone.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/getters.h"
#include "zrbond/zrbond.h"

namespace zrbond::test {

inline Owned<ISectionData> SectionDataOf(ISyncEngine& engine, int32_t section) {
  Owned<ISectionData> data;
  EXPECT_EQ(engine.GetSectionData(section, Out(data), nullptr), kOk);
  return data;
}

// Gets the section's settings, lets `edit` change them and stores them.
inline void EditSection(ISyncEngine& engine, int32_t section, const std::function<Result(ISectionData&)>& edit) {
  const Owned<ISectionData> data = SectionDataOf(engine, section);
  ASSERT_TRUE(data);
  ASSERT_EQ(edit(*data), kOk);
  ASSERT_EQ(engine.SetSectionData(section, data.get(), nullptr), kOk);
}

inline int16_t DirectionOf(ISyncEngine& engine, int32_t section) {
  int16_t direction = kSectionDirectionUnset;
  if (const Owned<ISectionData> data = SectionDataOf(engine, section)) {
    EXPECT_EQ(data->GetDirection(&direction), kOk);
  }
  return direction;
}

// Takes two more references on a reference-counted object and gives them back. Each AddRef must add one: a header
// whose AddRef stands in the wrong slot calls another operation, or frees the object.
template <typename Object>
void ExpectTwoMoreReferences(Object& object) {
  const uint32_t first = object.AddRef();
  EXPECT_EQ(object.AddRef(), first + 1);
  object.Release();
  object.Release();
}

// Notes each call, as in "message 1 2 3 4", and gives `answer`. Override an operation to do more.
class RecordingCallback : public ISyncCallback {
 public:
  explicit RecordingCallback(uint32_t flags, Result first_answer = kOk) : answer(first_answer), flags_(flags) {}
  virtual ~RecordingCallback() = default;

  [[nodiscard]] Result GetFlags(uint32_t* flags) override {
    *flags = flags_;
    return kOk;
  }
  [[nodiscard]] Result OnConfirm(IConfirmationData*) override { return Note("confirm", {}); }
  [[nodiscard]] Result OnConflict(IConflictResolutionData*) override { return Note("conflict", {}); }
  [[nodiscard]] Result OnProgress(uint32_t section, uint32_t done, uint32_t total) override {
    return Note("progress", {section, done, total});
  }
  [[nodiscard]] Result OnConnectorMessage(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override {
    return Note("message", {a, b, c, d});
  }
  [[nodiscard]] Result OnConnectorRequest(IConnectorRequestInfo* request) override {
    uint32_t code = 0;
    EXPECT_EQ(request->GetRequestCode(&code), kOk);
    return Note("request", {code});
  }
  [[nodiscard]] Result OnTablesProgress(uint32_t stage, uint32_t a, uint32_t b) override {
    return Note("tables", {stage, a, b});
  }

  Result answer;
  std::vector<std::string> calls;

 private:
  [[nodiscard]] Result Note(std::string call, std::initializer_list<uint32_t> values) {
    for (const uint32_t value : values) call += ' ' + std::to_string(value);
    calls.push_back(call);
    return answer;
  }

  uint32_t flags_;
};

}  // namespace zrbond::test
