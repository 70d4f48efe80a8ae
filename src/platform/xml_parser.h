// What each system implements below xml_document.h. Not for use outside the platform layer.
#pragma once

#include <memory>
#include <string>

#include "platform/xml_document.h"

namespace zrbond::platform {

class XmlParser {
 public:
  // Deeper documents are refused, so that walking one cannot exhaust the stack.
  static constexpr int kMaxDepth = 200;

  [[nodiscard]] static Result Create(std::unique_ptr<XmlParser>* parser);
  virtual ~XmlParser() = default;

  // `text` is UTF-8 without a declaration, and refers to nothing outside itself.
  [[nodiscard]] virtual Result Parse(const std::string& text, bool validate, XmlElement* root) = 0;
};

}  // namespace zrbond::platform
