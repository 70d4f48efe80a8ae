// Makes untrusted XML self-contained before a parser sees it. MSXML can only be told to fetch everything that a
// document names or nothing, so the one permitted definition is put into the text, and both parsers fetch nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xml_document.h"

namespace zrbond::platform {

// The bytes of a file as UTF-8; none for an encoding that is not known.
std::optional<std::string> DecodeXml(std::string_view bytes);

struct SelfContainedXml {
  std::string text;  // without its declaration
  bool has_definition = false;
};

// None when the UTF-8 text asks for anything but `definition`, or when either could expand.
std::optional<SelfContainedXml> MakeSelfContained(std::string_view text, const XmlDefinition& definition);

}  // namespace zrbond::platform
