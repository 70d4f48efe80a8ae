// How the operations on whole tables report their progress to whoever runs them.
#pragma once

#include <functional>
#include <string>

namespace zrbond {

constexpr int kTableLogField = 20;
constexpr int kTableLogRecord = 40;
constexpr int kTableLogProgress = 60;
constexpr int kTableLogWarning = 80;
constexpr int kTableLogError = 100;

// May be empty: the operation is then silent, with the same results.
using TableLogFn = std::function<void(int level, const char* text)>;

inline void Report(const TableLogFn& log, int level, const std::string& text) {
  if (log) log(level, text.c_str());
}

}  // namespace zrbond
