// A recipient-list text as connectors keep it in a field, read by the parser and by
// the list that holds its result, which then writes it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/recipients/recipient_list.h"
#include "records/recipients/recipient_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<zrbond::CRecip> recipients;
  std::string diagnostics;
  static_cast<void>(zrbond::ParseRecipientText(text.c_str(), &recipients, &diagnostics));

  zrbond::CRecipList list;
  if (list.Parse(text) != zrbond::kOk) return 0;
  std::string formatted;
  static_cast<void>(list.Format(&formatted, zrbond::kNoFormatLimit, zrbond::kFormatForField));
  static_cast<void>(list.Format(&formatted, 64, 0));  // cuts the first recipient, if it is that long
  return 0;
}
