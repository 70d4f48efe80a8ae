// Parsing a recipient-list text of ten times as many recipients should take about ten times as long.
#include <string>

#include "bench_support.h"
#include "records/recipients/recipient_list.h"

namespace zrbond::bench {
namespace {

// The forms that lists hold most: a name and an address, a bare address, and a quoted name with a comma in it.
std::string RecipientText(int count) {
  TextMaker words(2);
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (!text.empty()) text += ", ";
    const std::string first(words.Word());
    const std::string last(words.Word());
    const std::string address = first + "." + last + std::to_string(i) + "@example.org";
    switch (i % 3) {
      case 0:
        text += first + " " + last + " <" + address + ">";
        break;
      case 1:
        text += address;
        break;
      default:
        text += "\"" + last + ", " + first + "\" <" + address + ">";
        break;
    }
  }
  return text;
}

void ParseRecipients(benchmark::State& state, int count) {
  const std::string text = RecipientText(count);
  for (auto _ : state) {
    CRecipList list;
    if (Failed(list.Parse(text)) || list.items().size() != static_cast<size_t>(count)) {
      return Fail(state, "the list did not parse");
    }
    benchmark::DoNotOptimize(list.items().data());
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {1000, 10000}) {
    RegisterSide("recipients_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { ParseRecipients(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
