// Converting table text of ten times as many field lists should take about ten times as long.
#include <map>
#include <string>

#include "bench_support.h"
#include "platform/file.h"
#include "tables/formats/table_converter.h"

namespace zrbond::bench {
namespace {

// Every list has the same number of fields, so the text grows only with the number of lists: 90
// lists make 1440 FIELD lines, 900 make 14400.
constexpr int kFieldsPerList = 16;
// Equals the number of SECTION lines in kSystemBlock. TableText takes SECID as list % 4 + 1, so
// lists 0 to 3 go to sections 1 to 4 and list 4 to section 1 again; a larger value would name
// sections that the block does not declare.
constexpr int kSections = 4;

constexpr std::string_view kSystemBlock =
    "TYPE=SYSTEM\r\nCOUNT=1\r\n"
    "SYSTEM=2,1,1,\"Desk\",zrsdk,,0,0,0,desk,0,{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3},1,,0X2,0,0,4\r\n"
    "SYSTEMEX1=8,0X1,0X0,0X0,0X0,0X0,0X0,0X0,0X0\r\n"
    "SYSTEMEX2=0,0,0,0,0,{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3},\r\n"
    "SYSTEMEX3=,,,,\r\n"
    "SECTION=1,3,\"Addresses\",addresses,3,,,0X2,0,,0,\r\n"
    "SECTION=2,0,\"Appointments\",appointments,1,,,0X2,0,,0,\r\n"
    "SECTION=3,4,\"To-dos\",todos,1,,,0X2,0,,0,\r\n"
    "SECTION=4,7,\"Mail\",mail,7,,,0X2,0,,0,\r\n";

constexpr std::string_view kTableBlock =
    "TYPE=MAPS\r\nCOUNT=0\r\n"
    "TYPE=TABLE\r\nMAINSYSTEM=2\r\nMAINCLASS=1\r\nPRODUCTID=0\r\nBUNDLEDFLAG=0\r\n"
    "ENABLEDPRODUCTS=8,L,0X1,L,0X0,L,0X0,L,0X0,L,0X0,L,0X0,L,0X0,L,0X0,L\r\n";

// Version-4 table text of one system with that many field lists over its sections.
std::string TableText(int lists) {
  TextMaker words(7);
  std::string text(kSystemBlock);
  text += "TYPE=FIELDS\r\nCOUNT=" + std::to_string(lists) + "\r\n";
  for (int list = 0; list < lists; ++list) {
    text += "LISTID=" + std::to_string(list) + "\r\nAPP=2\r\nSECID=" + std::to_string(list % kSections + 1) +
            "\r\nSECTYPE=3\r\nNAME=Desk list " + std::to_string(list) + "\r\nCOUNT=" + std::to_string(kFieldsPerList) +
            "\r\n";
    for (int field = 1; field <= kFieldsPerList; ++field) {
      // The number keeps labels apart within a list even when the same word comes twice.
      const std::string label = std::string(words.Word()) + std::to_string(field);
      text += "FIELD=" + std::to_string(field) + ",\"" + label + "\",\"" + label + " " + std::string(words.Word()) +
              "\",1,A,64,0,,,0X0,-1," + std::to_string(21000 + field) + "\r\n";
    }
  }
  return text.append(kTableBlock);
}

std::string TextFile(int lists) {
  // Keeps the outcome for each size, so a repeated call does not write the file again. A failed
  // write is kept too, as an empty path.
  static std::map<int, std::string> made;
  if (const auto found = made.find(lists); found != made.end()) return found->second;
  const std::string path = SharedFolder().Path("lists" + std::to_string(lists) + ".txt");
  return made[lists] = platform::WriteWholeFile(path, TableText(lists)) == platform::Error::kOk ? path : std::string();
}

// Reads the text into a working tables file and writes that out as text again, as the table converter does.
void Convert(benchmark::State& state, int lists) {
  const std::string path = TextFile(lists);
  if (path.empty()) return Fail(state, "no table text");
  const std::string target = SharedFolder().Path("converted" + std::to_string(lists) + ".txt");
  for (auto _ : state) {
    if (!ConvertTable(path, target, TableFileType::kText4, TableFileType::kText4, nullptr, nullptr)) {
      return Fail(state, "not converted");
    }
  }
  platform::FileInfo written;
  // Success from the converter alone is not enough: output shorter than the input counts as lost
  // content, while equal length passes. The text is built again here, after the loop, so that this
  // stays out of the measured time.
  if (platform::QueryFile(target, &written) != platform::Error::kOk || written.size < std::ssize(TableText(lists))) {
    return Fail(state, "the text written is too short");
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int lists : {90, 900}) {
    // Captures the size by value, because the loop variable is gone by the time the benchmark
    // runs.
    RegisterSide("table_text_growth/" + std::to_string(lists),
                 [lists](benchmark::State& state) { Convert(state, lists); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
