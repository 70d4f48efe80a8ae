// The choice between the logging library and the fallback logger.
#pragma once

#include <optional>
#include <string>

#include "peers/logging_entry_points.h"
#include "platform/module.h"

namespace zrbond {

// Starts out with the fallback logger's entry points and none for options. Once the logging library is found, those it
// exports replace them for good.
//
// The library is found only in the installed product's folder. The copy that an engine session loads from the library's
// own folder does not count.
class CLogerPFNContainer {
 public:
  CLogerPFNContainer();

  // The entry points to use now. As long as the logging library is missing, every call looks for it again.
  const LoggingDllEntryPoints& Load();

 private:
  static std::optional<std::string> FindLoggingDll();
  void BindEntryPoints();

  platform::Module library_;
  LoggingDllEntryPoints entry_points_;
};

}  // namespace zrbond
