#include "tables/formats/carriers/rc2_carrier.h"

#include <algorithm>
#include <utility>

#include "runtime/errors/guard.h"
#include "tables/formats/carriers/file_line_source.h"

namespace zrbond {
namespace {

constexpr std::string_view kTableMarker = "_vorq_ztb_table_";
constexpr std::string_view kWhiteSpace = " \t\r\n";
constexpr size_t kMaxTableName = 127;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool IsComment(std::string_view line) {
  return line.substr(std::min(line.find_first_not_of(kWhiteSpace), line.size())).starts_with("//");
}

// The "0," that follows the last literal.
bool IsEndOfData(std::string_view line) { return Contains(line.substr(0, line.find('"')), "0,"); }

class Rc2LineSource final : public FileLineSource {
 public:
  using FileLineSource::FileLineSource;

  // False when the file ends first.
  bool ReadHeader(std::string* table_name);

 private:
  std::optional<std::string> ReadLine() override;

  std::optional<std::string> ReadStatement();
  std::string_view TakeCharacter(std::string_view* text) const;
  std::string LowerCase(std::string_view text) const;
  std::string UnquoteRc2Line(std::string_view line) const;

  bool ended_ = false;
};

bool Rc2LineSource::ReadHeader(std::string* table_name) {
  bool in_block = false;
  while (const std::optional<std::string> statement = ReadStatement()) {
    const std::string line = LowerCase(*statement);
    if (const size_t marker = line.find(kTableMarker); marker != std::string::npos) {
      const std::string rest = line.substr(marker + kTableMarker.size(), kMaxTableName);
      *table_name = rest.substr(0, rest.find_first_of(kWhiteSpace));
    }
    in_block = in_block || Contains(line, "rcdata");
    if (in_block && Contains(line, "begin")) return true;
  }
  return false;
}

std::optional<std::string> Rc2LineSource::ReadLine() {
  if (ended_) return std::nullopt;
  const std::optional<std::string> statement = ReadStatement();
  ended_ = !statement || IsEndOfData(*statement);
  if (ended_) return std::nullopt;
  return ToUtf8(UnquoteRc2Line(*statement));
}

// The next line that is no comment. Nothing that is read may be the last thing in the file.
std::optional<std::string> Rc2LineSource::ReadStatement() {
  while (std::optional<std::string> line = ReadStoredLine()) {
    if (!IsComment(*line)) return line;
  }
  Report(log(), kTableLogError, "Premature end of source rc2 file ");
  return std::nullopt;
}

// The second byte of a double-byte character can look like a letter or a backslash.
std::string_view Rc2LineSource::TakeCharacter(std::string_view* text) const {
  const bool double_byte = text->size() >= 2 && code_page().IsLeadByte(text->front());
  const std::string_view character = text->substr(0, double_byte ? 2 : 1);
  text->remove_prefix(character.size());
  return character;
}

std::string Rc2LineSource::LowerCase(std::string_view text) const {
  std::string lower;
  while (!text.empty()) {
    const std::string_view character = TakeCharacter(&text);
    if (character.front() >= 'A' && character.front() <= 'Z') {
      lower += static_cast<char>(character.front() - 'A' + 'a');
    } else {
      lower += character;
    }
  }
  return lower;
}

// A quote or a backslash gives way to the character after it: that drops the opening quote and undoes the doubling.
std::string Rc2LineSource::UnquoteRc2Line(std::string_view line) const {
  line = line.substr(0, line.rfind(kRc2LineEnd));
  std::string text;
  while (!line.empty()) {
    const std::string_view character = TakeCharacter(&line);
    text += character == "\"" || character == "\\" ? TakeCharacter(&line) : character;
  }
  return text;
}

}  // namespace

TableError OpenRc2Table(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source,
                        std::string* table_name) {
  table_name->clear();
  auto script = std::make_unique<Rc2LineSource>(path, log);
  RETURN_IF_ERROR(script->Open());
  if (!script->ReadHeader(table_name)) return kTableIoFailed;
  *source = std::move(script);
  return kTableOk;
}

}  // namespace zrbond
