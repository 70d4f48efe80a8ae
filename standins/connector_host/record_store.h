// The text file in which a sample connector keeps a section's records, so that a person can read and edit it.
//
// UTF-8. A record is one "Field Name: value" line for each field that has a value, and a blank line ends it. A line
// break inside a value is written "\n", and a backslash "\\". Lines that start with '#' are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "connector_host/store_request.h"

namespace zrbond::standin {

struct StoreText {
  std::vector<StoreRecord> records;
  bool identifiers_added = false;
};

// `file` names the file in the message of a malformed line, which also gives its number.
struct StoreTextError {
  std::string message;
};

// Fields whose Name is not in `names` are malformed, and so is a kRecordIdName that two records have. A record without
// kRecordIdName gets the number after the highest one of the file and `highest_given`, the highest that the store
// has ever given: a deleted record's identifier is never given again, or its partner would take the new record for
// it.
std::optional<StoreText> ParseStoreText(std::string_view text, const std::set<std::string, std::less<>>& names,
                                        std::string_view file, uint64_t highest_given, StoreTextError* error);

// The highest number among the records' identifiers.
uint64_t HighestIdentifier(const std::vector<StoreRecord>& records);

std::string FormatStoreText(const std::vector<StoreRecord>& records);

}  // namespace zrbond::standin
