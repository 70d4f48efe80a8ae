#include "platform/xml_document.h"

#include <algorithm>

#include "platform/return_if.h"
#include "platform/xml_parser.h"
#include "platform/xml_prolog.h"

namespace zrbond::platform {
namespace {

// A parser would turn a tab or a line break in an attribute into a blank.
struct Escape {
  char character;
  std::string_view reference;
};
constexpr Escape kEscapes[] = {{'&', "&amp;"}, {'<', "&lt;"},   {'>', "&gt;"},  {'"', "&quot;"},
                               {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"}};

void AppendEscaped(std::string_view value, std::string& text) {
  for (const char& c : value) {
    const auto* const escape = std::ranges::find(kEscapes, c, &Escape::character);
    text += escape == std::end(kEscapes) ? std::string_view(&c, 1) : escape->reference;
  }
}

void AppendElement(const XmlElement& element, bool is_root, std::string& text) {
  text.append("<").append(element.name);
  for (const auto& [name, value] : element.attributes) {
    text.append(" ").append(name).append("=\"");
    AppendEscaped(value, text);
    text += '"';
  }
  if (element.children.empty() && !is_root) {
    text += "/>";
    return;
  }
  text += '>';
  for (const XmlElement& child : element.children) AppendElement(child, false, text);
  text.append("</").append(element.name).append(">");
}

}  // namespace

std::string_view XmlElement::Attribute(std::string_view attribute_name) const {
  for (const auto& [candidate, value] : attributes) {
    if (candidate == attribute_name) return value;
  }
  return {};
}

XmlDocument::XmlDocument(XmlDefinition definition) : definition_(std::move(definition)) {}

XmlDocument::~XmlDocument() = default;

Result XmlDocument::Start() { return parser_ ? kOk : XmlParser::Create(&parser_); }

Result XmlDocument::Parse(std::string_view bytes) { return ParseUtf8(DecodeXml(bytes).value_or("")); }

Result XmlDocument::ParseUtf8(std::string_view text) {
  root_ = {};
  XmlElement parsed;
  RETURN_IF_FAILED(ParseInto(text, &parsed));
  root_ = std::move(parsed);
  return kOk;
}

Result XmlDocument::Serialize(std::string* text) {
  std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  document += "<!DOCTYPE " + root_.name + " SYSTEM \"" + definition_.file_name + "\">\r\n";
  AppendElement(root_, true, document);

  XmlElement checked;
  RETURN_IF_FAILED(ParseInto(document, &checked));
  *text = std::move(document);
  return kOk;
}

Result XmlDocument::ParseInto(std::string_view text, XmlElement* root) {
  RETURN_IF_FAILED(Start());
  const std::optional<SelfContainedXml> xml = MakeSelfContained(text, definition_);
  if (!xml) return E_FAIL;
  return Failed(parser_->Parse(xml->text, xml->has_definition, root)) ? E_FAIL : kOk;
}

}  // namespace zrbond::platform
