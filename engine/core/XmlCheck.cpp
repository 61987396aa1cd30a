/*
 * Checks XML text with expat without building a document, and finds characters that XML cannot
 * carry. checkXml feeds the text to a parser whose handlers share one Check through the user data
 * pointer: they track the element depth and stop the parse on too deep a nesting or a document
 * type declaration. The character scan uses no parser and relies on decodeUtf8 for bytes outside
 * printable ASCII.
 */
#include "engine/core/XmlCheck.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "engine/core/Utf8.h"

namespace eng {

namespace {

struct Check {
    XML_Parser parser = nullptr;
    int depth = 0;
    int depthLimit = 0;
    std::optional<XmlFault> fault;  // ours, when a handler stopped the parse

    void stop(std::string what) {
        fault = XmlFault{static_cast<int>(XML_GetCurrentLineNumber(parser)), std::move(what)};
        // XML_FALSE makes the stop final, so XML_Parse returns an error; the fault stored first
        // tells checkXml that the reason is ours and not expat's.
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL startElement(void* data, const XML_Char*, const XML_Char**) {
    auto* check = static_cast<Check*>(data);
    // Raised before the comparison, so with a limit of 256 the 256th level passes and the 257th
    // stops the parse.
    if (++check->depth > check->depthLimit) {
        check->stop("elements nest deeper than " + std::to_string(check->depthLimit) + " levels");
    }
}

void XMLCALL endElement(void* data, const XML_Char*) {
    --static_cast<Check*>(data)->depth;
}

void XMLCALL startDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<Check*>(data)->stop("a document type declaration is not accepted");
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

std::optional<XmlFault> checkXml(std::string_view text, int depthLimit) {
    // The encoding is fixed: every text we read is UTF-8, whatever its declaration says, as pugixml
    // reads it.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        return XmlFault{0, "out of memory checking the XML"};
    }
    Check check;
    check.parser = parser.get();
    check.depthLimit = depthLimit;
    XML_SetUserData(parser.get(), &check);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetStartDoctypeDeclHandler(parser.get(), startDoctype);

    // XML_Parse takes an int length; larger texts go in pieces.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    std::size_t at = 0;
    // The body runs once even for empty text, so expat gets its final call and can report that
    // there is no root element.
    do {
        // A piece of 2^30 bytes fits an int. A text of 2.5 GiB goes as 1, 1 and 0.5 GiB, and only
        // the third call is marked final, which is when expat faults unclosed elements.
        const std::size_t n = std::min(kPiece, text.size() - at);
        const bool last = at + n == text.size();
        if (XML_Parse(parser.get(), text.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            if (check.fault) {
                return check.fault;
            }
            return XmlFault{static_cast<int>(XML_GetCurrentLineNumber(parser.get())),
                            std::string("malformed XML: ") + XML_ErrorString(XML_GetErrorCode(parser.get()))};
        }
        at += n;
    } while (at < text.size());
    return std::nullopt;
}

std::optional<std::size_t> firstCharXmlCannotHold(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Printable ASCII is nearly all a save holds: it needs no decoding.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80) {
            ++at;
            continue;
        }
        std::optional<Utf8Char> c = decodeUtf8(text.substr(at));
        // U+FFFE and U+FFFF are well-formed UTF-8, so decodeUtf8 lets them through, but XML 1.0
        // excludes them; surrogates already fail in decoding.
        const bool held = c && (c->code >= 0x20 || c->code == '\t' || c->code == '\n' || c->code == '\r') &&
                          c->code != 0xFFFE && c->code != 0xFFFF;
        if (!held) {
            return at;
        }
        at += c->length;
    }
    return std::nullopt;
}

}  // namespace eng
