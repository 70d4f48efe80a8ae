#include "platform/xml_prolog.h"

#include <algorithm>

#include "platform/text.h"

namespace zrbond::platform {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kDoctype = "<!DOCTYPE";
constexpr std::string_view kWhiteSpace = " \t\r\n";

struct Encoding {
  std::string_view name;
  uint32_t code_page;
};
constexpr Encoding kEncodings[] = {
    {"US-ASCII", 1252},     {"ISO-8859-1", 1252},   {"windows-1250", 1250}, {"windows-1251", 1251},
    {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
    {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258}, {"windows-874", 874},
    {"Shift_JIS", 932},     {"GB2312", 936},        {"GBK", 936},           {"EUC-KR", 949},
    {"Big5", 950},
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != kNowhere; }

void SkipWhiteSpace(std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

// Takes `token` and the white space after it off the front of `text`, if it is there.
bool Take(std::string_view& text, std::string_view token) {
  if (!text.starts_with(token)) return false;
  text.remove_prefix(token.size());
  SkipWhiteSpace(text);
  return true;
}

// Gives what lies between the two.
std::optional<std::string_view> TakeEnclosed(std::string_view& text, std::string_view open, std::string_view close) {
  const size_t end = text.starts_with(open) ? text.find(close, open.size()) : kNowhere;
  if (end == kNowhere) return std::nullopt;
  const std::string_view inside = text.substr(open.size(), end - open.size());
  text.remove_prefix(end);
  Take(text, close);
  return inside;
}

std::optional<std::string_view> TakeQuoted(std::string_view& text) {
  const std::string_view quote = text.starts_with('"') ? "\"" : "'";
  return TakeEnclosed(text, quote, quote);
}

// Also takes a byte-order mark. Gives what the declaration says, or nothing.
std::string_view TakeDeclaration(std::string_view& text) {
  constexpr std::string_view kOpen = "<?xml";
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  if (text.size() <= kOpen.size() || kWhiteSpace.find(text[kOpen.size()]) == kNowhere) return {};
  return TakeEnclosed(text, kOpen, "?>").value_or("");
}

std::string_view DeclaredEncoding(std::string_view text) {
  std::string_view declaration = TakeDeclaration(text);
  declaration.remove_prefix(std::min(declaration.find("encoding"), declaration.size()));
  const bool is_declared = Take(declaration, "encoding") && Take(declaration, "=");
  return is_declared ? TakeQuoted(declaration).value_or("") : "UTF-8";
}

void SkipCommentsAndInstructions(std::string_view& text) {
  SkipWhiteSpace(text);
  while (TakeEnclosed(text, "<!--", "-->") || TakeEnclosed(text, "<?", "?>")) continue;
}

// Takes a document type declaration that names `file_name` and declares nothing itself, and gives its root's name.
std::optional<std::string_view> TakeDoctype(std::string_view& text, std::string_view file_name) {
  Take(text, kDoctype);
  const std::string_view root_name = text.substr(0, text.find_first_of(" \t\r\n[>"));
  Take(text, root_name);
  const bool is_external = Take(text, "SYSTEM") || (Take(text, "PUBLIC") && TakeQuoted(text));
  if (!is_external || !EqualsIgnoreCase(TakeQuoted(text).value_or(""), file_name)) return std::nullopt;
  if (Take(text, "[") && !Take(text, "]")) return std::nullopt;
  if (!Take(text, ">")) return std::nullopt;
  return root_name;
}

// An entity can name a file or multiply itself, and a default namespace would be copied into every element.
std::optional<std::string> SafeDeclarations(const XmlDefinition& definition) {
  const std::optional<std::string> decoded = DecodeXml(definition.bytes);
  if (!decoded || Contains(*decoded, "<!ENTITY") || Contains(*decoded, "xmlns")) return std::nullopt;
  std::string_view declarations = *decoded;
  TakeDeclaration(declarations);
  return std::string(declarations);
}

}  // namespace

std::optional<std::string> DecodeXml(std::string_view bytes) {
  if (bytes.starts_with(kUtf16Mark)) return Utf16BytesToUtf8(bytes.substr(kUtf16Mark.size()));
  if (bytes.starts_with(kUtf16BigEndianMark)) {
    std::string swapped(bytes.substr(kUtf16BigEndianMark.size()));
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return Utf16BytesToUtf8(swapped);
  }
  const std::string_view name = DeclaredEncoding(bytes);
  if (bytes.starts_with(kUtf8Mark) || EqualsIgnoreCase(name, "UTF-8")) return std::string(bytes);
  for (const Encoding& encoding : kEncodings) {
    if (EqualsIgnoreCase(name, encoding.name)) return CodePage(encoding.code_page).ToUtf8(bytes);
  }
  return std::nullopt;
}

std::optional<SelfContainedXml> MakeSelfContained(std::string_view text, const XmlDefinition& definition) {
  TakeDeclaration(text);
  SkipCommentsAndInstructions(text);

  SelfContainedXml result = {.has_definition = text.starts_with(kDoctype)};
  if (result.has_definition) {
    const std::optional<std::string_view> root_name = TakeDoctype(text, definition.file_name);
    const std::optional<std::string> declarations = SafeDeclarations(definition);
    if (!root_name || !declarations) return std::nullopt;
    result.text.append(kDoctype).append(" ").append(*root_name).append(" [").append(*declarations).append("]>");
  } else if (Contains(text, kDoctype)) {
    return std::nullopt;  // in case a parser reads the start of the text differently
  }
  result.text += text;

  // Anything else might lead a parser to guess another encoding, in which the checks above mean nothing.
  const bool is_plain = result.text.starts_with('<') && result.text.find('\0') == kNowhere && IsValidUtf8(result.text);
  if (!is_plain) return std::nullopt;
  return result;
}

}  // namespace zrbond::platform
