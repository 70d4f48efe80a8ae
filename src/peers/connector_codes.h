// Answers of connectors that the library tells apart. The translator passes them on as its own answers.
#pragma once

#include <cstdint>

namespace zrbond {

inline constexpr int32_t kConnectorCancelled = 4017;
inline constexpr int32_t kConnectorNotReady = 4151;
inline constexpr int32_t kConnectorNoData = 4153;
inline constexpr int32_t kConnectorRequestFailed = 4237;
// The connector also hands over an error text and a result code of its own.
inline constexpr int32_t kConnectorReportedError = 4238;
inline constexpr int32_t kConnectorBufferTooSmall = 4244;
inline constexpr int32_t kConnectorNoFolder = 4263;
inline constexpr int32_t kConnectorInfoFallback = 4264;
inline constexpr int32_t kConnectorInfoEmpty = 4265;
inline constexpr int32_t kConnectorNoSession = 4266;

// What a connector is told when the host leaves its request unanswered: nobody could take it, or the host refused it.
inline constexpr int32_t kConnectorRequestUnanswered = 4268;
inline constexpr int32_t kConnectorRequestRefused = 4269;

}  // namespace zrbond
