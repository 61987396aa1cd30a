#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Every document we read nests at most this many elements deep; the readers and object builders
// above the XML parser recurse per level, so a deeper document is refused before they run.
inline constexpr int kXmlDepthLimit = 256;

// Why a document text is refused, at its 1-based line.
struct XmlFault {
    int line = 0;
    std::string what;  // "malformed XML: mismatched tag", "elements nest deeper than 256 levels", ...
};

// The strict XML 1.0 well-formedness check (UTF-8 only) that pugixml does not make: control
// characters, invalid UTF-8, anything before the declaration, '<' in attribute values, duplicate
// attributes, undefined entities. Document type declarations are refused too: our documents have
// none, and pugixml would not expand their entities the way the declaration says. Nothing when the
// text is well formed and nests at most `depthLimit` elements deep.
std::optional<XmlFault> checkXml(std::string_view text, int depthLimit = kXmlDepthLimit);

// Where `text` holds what no XML 1.0 document can carry, even as a reference (a control character
// other than tab, line feed and carriage return, or bytes that are not UTF-8); nothing when it can.
std::optional<std::size_t> firstCharXmlCannotHold(std::string_view text);

}  // namespace eng
