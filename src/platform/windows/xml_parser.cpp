#include "platform/xml_parser.h"

#include <msxml2.h>

#include "platform/memory.h"
#include "platform/return_if.h"
#include "platform/windows/com.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::ComPtr;
using windows::ResultOf;

struct DocumentClass {
  int version;
  CLSID id;
};
constexpr DocumentClass kDocumentClasses[] = {
    {6, {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}}},
    {5, {0x88D969E5, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}}},
    {4, {0x88D969C0, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}}},
    {3, {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}}},
};
constexpr IID kDocumentInterface = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr int kFirstVersionToProhibitDefinitions = 6;

BSTR AsSystemString(const BasicStringPtr& text) { return reinterpret_cast<BSTR>(text.get()); }

std::string TakeString(BSTR text) {
  const BasicStringPtr owner(reinterpret_cast<char16_t*>(text));
  return Utf16ToUtf8({owner.get(), BasicStringLength(owner.get())});
}

[[nodiscard]] Result ReadName(IXMLDOMNode* node, std::string* name) {
  BSTR text = nullptr;
  RETURN_IF_FAILED(ResultOf(node->get_nodeName(&text)));
  *name = TakeString(text);
  return kOk;
}

[[nodiscard]] Result CopyAttribute(IXMLDOMNode* attribute, XmlElement* element) {
  // Defaults from the definition would repeat in every element. Wine adds none, and has no answer to the question.
  VARIANT_BOOL is_written = VARIANT_TRUE;
  if (SUCCEEDED(attribute->get_specified(&is_written)) && !is_written) return kOk;

  auto& [name, value] = element->attributes.emplace_back();
  RETURN_IF_FAILED(ReadName(attribute, &name));
  VARIANT variant = {};
  RETURN_IF_FAILED(ResultOf(attribute->get_nodeValue(&variant)));
  if (V_VT(&variant) == VT_BSTR) value = TakeString(V_BSTR(&variant));
  return kOk;
}

[[nodiscard]] Result CopyAttributes(IXMLDOMNode* node, XmlElement* element) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  RETURN_IF_FAILED(ResultOf(node->get_attributes(attributes.Receive())));
  LONG count = 0;
  if (attributes) RETURN_IF_FAILED(ResultOf(attributes->get_length(&count)));
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> attribute;
    RETURN_IF_FAILED(ResultOf(attributes->get_item(i, attribute.Receive())));
    if (attribute) RETURN_IF_FAILED(CopyAttribute(attribute.get(), element));
  }
  return kOk;
}

[[nodiscard]] Result CopyElement(IXMLDOMNode* node, int depth, XmlElement* element) {
  if (depth > XmlParser::kMaxDepth) return E_FAIL;
  RETURN_IF_FAILED(ReadName(node, &element->name));
  RETURN_IF_FAILED(CopyAttributes(node, element));

  ComPtr<IXMLDOMNode> child;
  RETURN_IF_FAILED(ResultOf(node->get_firstChild(child.Receive())));
  while (child) {
    DOMNodeType type = NODE_INVALID;
    RETURN_IF_FAILED(ResultOf(child->get_nodeType(&type)));
    if (type == NODE_ELEMENT) RETURN_IF_FAILED(CopyElement(child.get(), depth + 1, &element->children.emplace_back()));
    ComPtr<IXMLDOMNode> next;
    RETURN_IF_FAILED(ResultOf(child->get_nextSibling(next.Receive())));
    child = std::move(next);
  }
  return kOk;
}

class MsxmlParser final : public XmlParser {
 public:
  [[nodiscard]] Result Start() {
    RETURN_IF_FAILED(ResultOf(com_.Start()));
    Result result = E_FAIL;
    for (const DocumentClass& candidate : kDocumentClasses) {
      result = document_.Create(candidate.id, CLSCTX_ALL, kDocumentInterface);
      version_ = candidate.version;
      if (Succeeded(result)) return Configure();
    }
    return result;
  }

  [[nodiscard]] Result Parse(const std::string& text, bool validate, XmlElement* root) override {
    const BasicStringPtr wide_text(AllocateBasicString(Utf8ToUtf16(text)));
    if (!wide_text) return E_OUTOFMEMORY;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    RETURN_IF_FAILED(ResultOf(document_->loadXML(AsSystemString(wide_text), &loaded)));
    if (!loaded) return E_FAIL;
    // Wine loads an invalid document even when told to validate.
    ComPtr<IXMLDOMParseError> error;
    if (validate && document_->validate(error.Receive()) != S_OK) return E_FAIL;

    ComPtr<IXMLDOMElement> node;
    RETURN_IF_FAILED(ResultOf(document_->get_documentElement(node.Receive())));
    return node ? CopyElement(node.get(), 1, root) : E_FAIL;
  }

 private:
  [[nodiscard]] Result Configure() {
    RETURN_IF_FAILED(ResultOf(document_->put_resolveExternals(VARIANT_FALSE)));
    RETURN_IF_FAILED(ResultOf(document_->put_validateOnParse(VARIANT_TRUE)));
    if (version_ < kFirstVersionToProhibitDefinitions) return kOk;
    VARIANT no = {};
    V_VT(&no) = VT_BOOL;
    V_BOOL(&no) = VARIANT_FALSE;
    return document_->setProperty(AsSystemString(BasicStringPtr(AllocateBasicString(u"ProhibitDTD"))), no);
  }

  windows::ComUse com_;
  ComPtr<IXMLDOMDocument2> document_;
  int version_ = 0;
};

}  // namespace

Result XmlParser::Create(std::unique_ptr<XmlParser>* parser) {
  auto created = std::make_unique<MsxmlParser>();
  RETURN_IF_FAILED(created->Start());
  *parser = std::move(created);
  return kOk;
}

}  // namespace zrbond::platform
