// What passes between a test and the scripted connector host module.
#pragma once

#include <array>
#include <cstdint>

namespace zrbond::test {

// The arguments of a call, each a number or an address.
using HostArguments = std::array<uintptr_t, 5>;

class HostScript {
 public:
  virtual int32_t Call(const char* entry_point, const HostArguments& arguments) = 0;

 protected:
  ~HostScript() = default;
};

// The module hands every call to this script. With null it refuses them all.
using UseHostScriptFn = void (*)(HostScript* script);
inline constexpr char kUseHostScriptName[] = "UseHostScript";

}  // namespace zrbond::test
