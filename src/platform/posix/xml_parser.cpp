#include "platform/xml_parser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>

#include "platform/memory.h"
#include "platform/return_if.h"

namespace zrbond::platform {
namespace {

const char* AsChars(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string QualifiedName(const xmlNs* name_space, const xmlChar* name) {
  if (!name_space || !name_space->prefix) return AsChars(name);
  return std::string(AsChars(name_space->prefix)) + ':' + AsChars(name);
}

// Without entities a value is plain text throughout.
std::string ValueOf(const xmlAttr& attribute) {
  std::string value;
  for (const xmlNode* part = attribute.children; part; part = part->next) value += AsChars(part->content);
  return value;
}

[[nodiscard]] Result CopyElement(const xmlNode& node, int depth, XmlElement* element) {
  if (depth > XmlParser::kMaxDepth) return E_FAIL;
  element->name = QualifiedName(node.ns, node.name);
  for (const xmlAttr* attribute = node.properties; attribute; attribute = attribute->next) {
    element->attributes.emplace_back(QualifiedName(attribute->ns, attribute->name), ValueOf(*attribute));
  }
  for (const xmlNode* child = node.children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    RETURN_IF_FAILED(CopyElement(*child, depth + 1, &element->children.emplace_back()));
  }
  return kOk;
}

class LibXmlParser final : public XmlParser {
 public:
  [[nodiscard]] Result Parse(const std::string& text, bool validate, XmlElement* root) override {
    if (text.size() > std::numeric_limits<int>::max()) return E_FAIL;
    const std::unique_ptr<xmlParserCtxt, FreeWith<xmlFreeParserCtxt>> context(xmlNewParserCtxt());
    if (!context) return E_FAIL;
    context->sax->serror = [](void* /*data*/, auto* /*error*/) {};  // or it writes to the host's error stream

    const int options = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | (validate ? XML_PARSE_DTDVALID : 0);
    const std::unique_ptr<xmlDoc, FreeWith<xmlFreeDoc>> document(
        xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
    const xmlNode* const node = xmlDocGetRootElement(document.get());
    if (!node || (validate && !context->valid)) return E_FAIL;
    return CopyElement(*node, 1, root);
  }
};

}  // namespace

Result XmlParser::Create(std::unique_ptr<XmlParser>* parser) {
  xmlInitParser();
  *parser = std::make_unique<LibXmlParser>();
  return kOk;
}

}  // namespace zrbond::platform
