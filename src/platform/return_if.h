// Passing a failure on to the caller, in one line.
#pragma once

#include "zrbond/base.h"

// Returns a negative Result to the caller. Successes with information pass.
#define RETURN_IF_FAILED(expression)                                                   \
  do {                                                                                 \
    if (const ::zrbond::Result failure_ = (expression); failure_ < 0) return failure_; \
  } while (false)

// Returns any number but 0 to the caller: for the layers that answer with plain error numbers.
#define RETURN_IF_ERROR(expression)                                   \
  do {                                                                \
    if (const auto error_ = (expression); error_ != 0) return error_; \
  } while (false)
