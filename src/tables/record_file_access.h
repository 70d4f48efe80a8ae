// The state of a RecordFile handle, for the code that keeps it and for tests that must put a fault in its files.
#pragma once

#include "tables/record_file.h"

namespace zrbond {

class RecordFileAccess {
 public:
  using State = RecordFile::OpenState;
  static State& Of(RecordFile& file) { return file.open_; }
  static const State& Of(const RecordFile& file) { return file.open_; }
};

}  // namespace zrbond
