/*
 * Turns a table text dump into a resource script and saves it. WriteRc2Table first builds the
 * whole dump in memory with a TableTextWriter and creates the target only once that has succeeded,
 * so a refused dump leaves an existing file untouched. WrapTextAsRc2 then converts the dump line
 * by line into comments and string literals within one block, and adds a second block for versions
 * above 3.
 */
#include "tables/formats/writers/rc2_writer.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "tables/formats/carriers/memory_carrier.h"
#include "tables/formats/carriers/rc2_carrier.h"
#include "tables/formats/writers/table_text_writer.h"

namespace zrbond {
namespace {

constexpr std::string_view kEnabledProductsBlock = "_VORQ_ZTB_ENABLED_PRODUCTS_";
// Includes the equals sign, so cutting off this length leaves just the value.
constexpr std::string_view kEnabledProductsKey = "ENABLEDPRODUCTS=";
constexpr std::string_view kLineEnd = "\r\n";

std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// For the enabled products block and the name "demo" this gives "_VORQ_ZTB_ENABLED_PRODUCTS_DEMO
// RCDATA BEGIN".
std::string BlockHeader(std::string_view block, std::string_view name) {
  return std::string(block) + UpperCaseName(name) + " RCDATA BEGIN" + std::string(kLineEnd);
}

// One line of text, without its line end, as a string literal. The second byte of a double-byte character can look
// like a backslash, and stays as it is.
std::string Literal(std::string_view line, const platform::CodePage& code_page) {
  // Leading spaces stay outside the quotes as indentation. The minimum turns "not found" into the
  // line's length, so that substr stays in range.
  const size_t text_start = std::min(line.find_first_not_of(' '), line.size());
  std::string literal(line.substr(0, text_start));
  literal += '"';
  for (size_t i = text_start; i < line.size(); ++i) {
    // A lead byte at the very end has no partner and is handled as a single character below.
    if (code_page.IsLeadByte(line[i]) && i + 1 < line.size()) {
      literal.append(line.substr(i, 2));
      ++i;
      continue;
    }
    // Quotes and backslashes are doubled: a"b\c becomes a""b\\c.
    if (line[i] == '"' || line[i] == '\\') literal += line[i];
    literal += line[i];
  }
  return literal.append(kRc2LineEnd).append(kLineEnd);
}

std::string ScriptLine(std::string_view line, const platform::CodePage& code_page) {
  // The marker is replaced, not kept: "# Map" becomes "// Map".
  if (line.starts_with('#') || line.starts_with(';')) return "//" + std::string(line.substr(1)) + std::string(kLineEnd);
  if (line.find_first_not_of(' ') == std::string_view::npos) return std::string(line);
  return Literal(line, code_page);
}

}  // namespace

std::string WrapTextAsRc2(std::string_view text, std::string_view table_name, int version) {
  const platform::CodePage code_page = platform::CodePage::OfThread();
  std::string script = BlockHeader(kTableResourceName, table_name);
  std::string enabled_products;
  // Each pass removes at least one byte. When no line feed is left, the end works out as the size
  // of the remaining text, so an unterminated last line is still taken.
  while (!text.empty()) {
    // Lines are taken whole, however long: a MAP line has to reach the reader as one line.
    const size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end);
    // Taken from the uncut line, so the value keeps its own CR LF and the zeros appended later
    // start on a new line. If the key occurs twice, the last one counts. The line also goes into
    // the first block as a literal.
    if (line.starts_with(kEnabledProductsKey)) enabled_products = line.substr(kEnabledProductsKey.size());
    script += ScriptLine(line.substr(0, line.find_first_of("\r\n")), code_page);
  }
  script.append("0,").append(kLineEnd).append("END").append(kLineEnd);
  // Without an ENABLEDPRODUCTS line the second block holds the zeros alone.
  if (version > 3) {
    script += BlockHeader(kEnabledProductsBlock, table_name);
    script.append(enabled_products).append("0,0,0,0").append(kLineEnd).append("END").append(kLineEnd);
  }
  return script;
}

TableError WriteRc2Table(TableDatabase& tables, const std::string& path, int version, std::string_view table_name,
                         const TableLogFn& log) {
  TableTextWriter writer(version, log);
  writer.Begin(path);
  RETURN_IF_ERROR(writer.Dump(tables));
  writer.Finish();

  // The code passed in is only logged; the caller gets kRc2WriteFailed whatever it was, so a
  // failed write logs 4006 and returns -1.
  const auto abort = [&log](TableError code) {
    Report(log, kTableLogError, "Processing aborted due to error code " + std::to_string(NumberOf(code)));
    return kRc2WriteFailed;
  };
  platform::File file;
  if (IsFailure(ZRUTOpenFile(path, platform::OpenMode::kCreate, &file))) {
    Report(log, kTableLogError, "Unable to open file " + path);
    return abort(kRc2WriteFailed);
  }
  if (IsFailure(ZRUTWriteString(WrapTextAsRc2(writer.text(), table_name, version), file))) {
    Report(log, kTableLogError, "Failure writing target rc2 file ");
    Report(log, kTableLogError,
           "Failure to convert from Txt to Rc2, error= " + std::to_string(NumberOf(kRc2WriteError)));
    return abort(kRc2WriteError);
  }
  // Closed explicitly because a failure here must be reported, which leaving it to the destructor
  // would not allow.
  if (const platform::Error error = file.Close(); error != platform::Error::kOk) {
    Report(log, kTableLogError, "Unable to close target file, RC = " + std::to_string(NumberOf(error)));
    return kRc2WriteFailed;
  }
  return kTableOk;
}

}  // namespace zrbond
