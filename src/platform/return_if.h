// Passing a failure on to the caller, in one line.
//
// Each family of failure numbers (Windows errors, data-file errors, runtime numbers, translator codes, ...) is a type
// of its own: an `enum class [[nodiscard]] X : int32_t` over the numbers that logs and peers know, 0 for success, with
// `constexpr bool IsFailure(X)` declared beside it. RETURN_IF_ERROR takes a family only, never a plain number or a
// Result, and hands the caller the same type, so a function cannot pass on another family's failure as its own;
// RETURN_IF_FAILED takes a Result only. Families meet in runtime/result_translation and nowhere else. A failure
// dropped on purpose is written `IgnoreFailure(result, "why")`, or `static_cast<void>(...)` with the reason beside it.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "zrbond/base.h"

namespace zrbond {

template <typename Family>
concept FailureFamily = std::is_enum_v<Family> && requires(Family error) {
  { IsFailure(error) } -> std::same_as<bool>;
};

// Drops a result on purpose, where nothing the caller could do would change: a best-effort clean-up on a path that
// already fails, or a step whose failure is already covered. Every operation that returns a Result is [[nodiscard]],
// so a Result is let go only through here; `why` is for the reader.
template <typename Failure>
constexpr void IgnoreFailure(Failure /*result*/, const char* /*why*/) {}

// The number itself, for where it leaves the library: a log line, a peer, a stored byte.
template <FailureFamily Family>
constexpr int32_t NumberOf(Family error) {
  return static_cast<int32_t>(error);
}

}  // namespace zrbond

namespace zrbond::failure_detail {

template <FailureFamily Family>
constexpr bool IsFailureNumber(Family error) {
  return IsFailure(error);  // the family's own, found beside its type
}

// A Result as it stands. A Result is a plain 32-bit number, so this cannot tell one from another family's plain number,
// but it refuses a flag, an unsigned or wider number and an unscoped enum, which would otherwise pass as successes.
template <typename Number>
  requires std::same_as<Number, Result>
[[nodiscard]] constexpr Result AsResult(Number result) {
  return result;
}

}  // namespace zrbond::failure_detail

// Returns a negative Result to the caller. Successes with information pass.
#define RETURN_IF_FAILED(expression)                                                                    \
  do {                                                                                                  \
    if (const ::zrbond::Result failure_ = ::zrbond::failure_detail::AsResult(expression); failure_ < 0) \
      return failure_;                                                                                  \
  } while (false)

// Returns a failure of a family of error numbers to the caller, as it stands.
#define RETURN_IF_ERROR(expression)                                                                         \
  do {                                                                                                      \
    if (const auto error_ = (expression); ::zrbond::failure_detail::IsFailureNumber(error_)) return error_; \
  } while (false)
