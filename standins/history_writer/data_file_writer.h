// Writes a data file in one go; see status_store/data_file_format.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/error.h"
#include "status_store/data_file_format.h"

namespace zrbond::standin {

struct DataFileOptions {
  bool compress = true;
  int16_t extra_words = 0;
  // A record that would make its segment longer than this starts the next one, while there is a next one.
  uint32_t segment_size = kDataOffsetMask;
  std::string segment_extension = "seg";
};

// Collects the file in memory. Throws std::length_error when the format cannot hold it.
class DataFileWriter {
 public:
  explicit DataFileWriter(DataFileOptions options = {});

  // `number` is 0 or more, or kSpecialRecord. Extra words that are not given are 0.
  void Add(int32_t number, ByteSpan data, std::vector<uint32_t> extra_words = {});

  // The bytes of each segment. The last is the main file.
  std::vector<Bytes> Segments() const;
  // Writes the main file at `path` and any lower segments beside it, in place of existing files.
  platform::Error Write(std::string_view path) const;

 private:
  struct IndexEntry {
    uint32_t location = 0;
    std::vector<uint32_t> extra_words;
  };

  int32_t Capacity() const;
  DataFileHeader HeaderOf(size_t segment) const;
  std::vector<uint32_t> Index() const;

  DataFileOptions options_;
  std::vector<ByteWriter> bodies_{1};  // what follows each segment's header
  std::map<int32_t, IndexEntry> entries_;
};

}  // namespace zrbond::standin
