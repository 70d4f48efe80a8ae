// XML documents whose data lies in attributes, parsed and validated by MSXML on Windows and by libxml2 on Linux.
//
// A document is untrusted. It can make the parser open no file or address, since the one definition (DTD) that it may
// name is handed over as text, and it cannot expand, since neither it nor the definition may declare an entity.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zrbond/base.h"

namespace zrbond::platform {

// Texts are UTF-8. Character data, comments and white space between elements are not kept.
struct XmlElement {
  // Empty when the attribute is absent.
  std::string_view Attribute(std::string_view attribute_name) const;

  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // those that are written, in their order
  std::vector<XmlElement> children;
};

struct XmlDefinition {
  std::string file_name;  // by which a document type declaration names it; compared without case
  std::string bytes;      // of that file
};

class XmlParser;

// Every failure is E_FAIL, unless the system gives a reason of its own for having no parser.
class XmlDocument {
 public:
  explicit XmlDocument(XmlDefinition definition);
  ~XmlDocument();

  // Finds the system's parser. Parse and Serialize do it themselves when need be.
  [[nodiscard]] Result Start();

  // Reads the bytes of a file: UTF-8, UTF-16 with its mark, or the code page that its declaration names. A document
  // with a document type declaration must name the definition, add nothing to it and be valid by it; one without is
  // read unvalidated. On failure the root is empty.
  [[nodiscard]] Result Parse(std::string_view bytes);
  // The same for text that is UTF-8 whatever its declaration says.
  [[nodiscard]] Result ParseUtf8(std::string_view text);

  const XmlElement& root() const { return root_; }
  XmlElement& root() { return root_; }

  // The document as UTF-8, once the parser has found it valid. The declaration and the document type declaration have
  // a line each (CR LF). The tags follow with nothing between them, and every ">" there ends a tag. An element without
  // children takes the short form, unless it is the root.
  [[nodiscard]] Result Serialize(std::string* text);

 private:
  [[nodiscard]] Result ParseInto(std::string_view text, XmlElement* root);

  XmlDefinition definition_;
  std::unique_ptr<XmlParser> parser_;
  XmlElement root_;
};

}  // namespace zrbond::platform
