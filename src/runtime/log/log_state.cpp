#include "runtime/log/log_state.h"

namespace zrbond {

LogState& ProcessLogState() {
  static LogState state;
  return state;
}

}  // namespace zrbond
