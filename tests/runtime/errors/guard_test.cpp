#include "runtime/errors/guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "guarded_answer.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

struct NotAStandardException {};

struct ThrowCase {
  const char* what;
  std::function<void()> raise;
  Result guarded;  // what Guarded answers
};

const ThrowCase kThrowCases[] = {
    {"an int", [] { throw 7; }, E_FAIL},
    {"a type of its own", [] { throw NotAStandardException{}; }, E_FAIL},
    {"a standard exception", [] { throw std::runtime_error("broken"); }, E_FAIL},
    {"no memory", [] { throw std::bad_alloc(); }, SE_E_OUT_OF_MEMORY},
};

TEST(Guarded, AnswersEveryKindOfExceptionAndPassesAResultThrough) {
  for (const ThrowCase& c : kThrowCases) {
    EXPECT_EQ(Guarded([&]() -> Result {
                c.raise();
                return kOk;
              }),
              c.guarded)
        << c.what;
  }
  EXPECT_EQ(Guarded([] { return SE_E_BAD_INDEX; }), SE_E_BAD_INDEX);
}

TEST(GuardedAnswer, GivesItsAnswerForEveryKindOfException) {
  constexpr int32_t kOnException = 4237;
  for (const ThrowCase& c : kThrowCases) {
    EXPECT_EQ(standin::GuardedAnswer(kOnException,
                                     [&]() -> int32_t {
                                       c.raise();
                                       return 0;
                                     }),
              kOnException)
        << c.what;
  }
  EXPECT_EQ(standin::GuardedAnswer(kOnException, [] { return 25; }), 25);
}

}  // namespace
}  // namespace zrbond
