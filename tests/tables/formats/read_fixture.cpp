#include "tables/formats/read_fixture.h"

#include "resource_writer/resource_writer.h"
#include "runtime/text/format.h"

namespace zrbond::test {
namespace {

constexpr std::string_view kBeforeColumns = R"(# A comment
TYPE=SYSTEM
COUNT=1

SYSTEM=7,1,5,"Planner",PLAN,extra,3,1,2,C:\apps\plan,11,PL,7,ignored,0X80000002,5,6,2
SYSTEMEX1=8,0X1,0x2,3,0X4,0X5,0X6,0X7,0XfFfFfFfF
SYSTEMEX2=-2,21,22,23,70000,{connector},{companion}
SYSTEMEX3=one,two,three,four,five
; Another comment
SECTION=1,3,"Cards",CARD,3,before,xyz,0X802,4,after,99,{01020304-0506-0708-090A-0B0C0D0E0F10}
SECTION=2,3,More cards,,7,,,0X2,0
TYPE=FIELDS
COUNT=2
LISTID=4
APP=7
SECID=1
SECTYPE=3
NAME=Cards, all of them
COUNT=3
FIELD=1,"Who","Last^ First",1,A,70000,13,pre,text,0X80,-1,21010
FIELD=2,Who,Last,2,A,,0,,,0,0,21020
FIELD=3,Born,Born,1,D,8,0,,,0,0,21460
LISTID=9
APP=7
SECID=2
SECTYPE=3
NAME=More
COUNT=2
FIELD=1,Day,Day,1,D,8,0,,,0,0,21460
FIELD=2,Name,Name,1,A,64,0,,,0,0,21020
TYPE=MAPS
COUNT=1
MAPID=3
SECTYPE=3
NAME=Cards to more
SOURCE=7,4,1
TARGET=7,9,2
COUNT=3
MAP=0,2,1
TYPE=CHARMAP
COUNT=1
CHARMAP=5,Reversed,0X11,256
)";

constexpr std::string_view kAfterColumns = R"(TYPE=TABLE
MAINSYSTEM=7
MAINCLASS=1 and no more
PRODUCTID=4000000000
BUNDLEDFLAG=-1
ENABLEDPRODUCTS=8L,0X1L,0X0L,0X0L,0X0L,0X0L,0X0L,0X0L,0X0L
)";

}  // namespace

std::string FullTableText() {
  std::string text(kBeforeColumns);
  for (int column = 0; column < 16; ++column) {
    text += StringPrintf("COL=%x", column);
    for (int i = 0; i < 16; ++i) text += StringPrintf(",%x", 255 - (column * 16 + i));
    text += '\n';
  }
  return WithCrLf(text.append(kAfterColumns));
}

std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

std::string Replaced(std::string text, std::string_view part, std::string_view replacement) {
  const size_t position = text.find(part);
  if (position != std::string::npos) return text.replace(position, part.size(), replacement);
  ADD_FAILURE() << "The text has no " << part;
  return text;
}

std::string TableModule(const std::string& text, const std::string& resource_name) {
  return standin::BuildResourceModule({.data = {{resource_name, text}}, .strings = {}});
}

void ReadFixture::StartOver() {
  working_ = std::make_unique<WorkingTable>();
  EXPECT_EQ(working_->Create(), kTableOk);
  EXPECT_EQ(working_->Open(), kTableOk);
  reports_.clear();
}

TableError ReadFixture::ReadPath(const std::string& path, TableFileType type) {
  const TableLogFn log = [this](int level, const char* text) { reports_.emplace_back(level, text); };
  return ReadTableFile(tables(), path, type, log, &table_name_);
}

TableError ReadFixture::Read(std::string_view bytes, TableFileType type) {
  return ReadPath(folder_.Write("table", bytes), type);
}

TableError ReadFixture::ReadMemory(const std::string& text, TableFileType type) {
  return ReadTablesFromMemory(text.c_str(), tables(), type);
}

std::vector<std::string> ReadFixture::Reports(int level) const {
  std::vector<std::string> texts;
  for (const auto& [reported_level, text] : reports_) {
    if (reported_level == level) texts.push_back(text);
  }
  return texts;
}

}  // namespace zrbond::test
