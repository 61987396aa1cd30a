/*
 * Turns the text of an XML document into a tree whose nodes can be traced back to their source
 * lines, and reads typed attributes out of it. A caller gets the text from readFile and passes it
 * to open, which records every newline offset, parses, and checks the root name before handing out
 * a reader. Faults in open end the load through its `fault` argument. Later ones go through report
 * into faults_, and the caller carries on with the next node or attribute.
 */
#include "engine/anim/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Reflection.h"
#include "engine/core/XmlCheck.h"

namespace eng::detail {

std::optional<std::string> ContentReader::readFile(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the bytes as they are on disk, with no line-ending translation. An empty
    // file yields an empty string, not nullopt.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::unique_ptr<ContentReader> ContentReader::open(std::string file, const std::string& text,
                                                   std::string_view rootName, std::string& fault) {
    if (auto bad = checkXml(text)) {
        fault = file + ":" + std::to_string(bad->line) + ": " + bad->what;
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From the move below on,
    // messages must use reader->file_, as `file` has been moved from.
    std::unique_ptr<ContentReader> reader(new ContentReader());
    reader->file_ = std::move(file);
    // The offsets are gathered before parsing because a parse failure already needs lineOf.
    // Scanning forward leaves them ascending, which its binary search relies on.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            reader->newlines_.push_back(static_cast<std::ptrdiff_t>(i));
        }
    }
    // load_buffer parses a private copy, so `text` need not outlive the reader.
    const pugi::xml_parse_result parsed = reader->document_.load_buffer(text.data(), text.size());
    if (!parsed) {
        fault = reader->file_ + ":" + std::to_string(reader->lineOf(parsed.offset)) +
                ": malformed XML: " + parsed.description();
        return nullptr;
    }
    reader->root_ = reader->document_.document_element();
    if (std::string_view(reader->root_.name()) != rootName) {
        fault = reader->where(reader->root_) + "expected a <" + std::string(rootName) + "> element";
        return nullptr;
    }
    return reader;
}

int ContentReader::lineOf(std::ptrdiff_t offset) const {
    return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) -
                            newlines_.begin()) +
           1;
}

int ContentReader::lineOf(const pugi::xml_node& node) const {
    return lineOf(node.offset_debug());
}

std::string ContentReader::where(const pugi::xml_node& node) const {
    return file_ + ":" + std::to_string(lineOf(node)) + ": ";
}

void ContentReader::report(const pugi::xml_node& node, const std::string& message) {
    faults_.push_back(where(node) + message);
}

// Keeps document order and repeated elements. The nodes are handles into document_, so they must
// not be used after the reader is gone.
std::vector<pugi::xml_node> ContentReader::elements(const pugi::xml_node& node,
                                                    std::initializer_list<std::string_view> known) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::find(known.begin(), known.end(), std::string_view(child.name())) == known.end()) {
            report(child, "unknown element <" + std::string(child.name()) + "> in <" + node.name() + ">");
            continue;
        }
        found.push_back(child);
    }
    return found;
}

// Only reports: an unknown attribute stays on the node. The line given is the element's, even if
// the attribute stands on a later one.
void ContentReader::checkAttributes(const pugi::xml_node& node,
                                    std::initializer_list<std::string_view> known) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::find(known.begin(), known.end(), std::string_view(a.name())) == known.end()) {
            report(node, "unknown attribute \"" + std::string(a.name()) + "\" of <" + node.name() + ">");
        }
    }
}

bool ContentReader::readFloat(const pugi::xml_node& node, const char* name, float& out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return true;
    }
    // Parsed into a local so that an infinite or NaN value is refused before it can reach `out`.
    float value = 0;
    if (!parseNumber(a.value(), value) || !std::isfinite(value)) {
        report(node, std::string(name) + " must be a number, got \"" + a.value() + "\"");
        return false;
    }
    out = value;
    return true;
}

bool ContentReader::readInt(const pugi::xml_node& node, const char* name, int& out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (a && !parseInteger(a.value(), out)) {
        report(node, std::string(name) + " must be a whole number, got \"" + a.value() + "\"");
        return false;
    }
    return true;
}

bool ContentReader::readBool(const pugi::xml_node& node, const char* name, bool& out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (a && !parseBool(a.value(), out)) {
        report(node, std::string(name) + " must be true or false, got \"" + a.value() + "\"");
        return false;
    }
    return true;
}

bool ContentReader::readVector3(const pugi::xml_node& node, const char* name, Vector3& out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return true;
    }
    float v[3] = {0, 0, 0};
    int found = 0;
    // The count must match exactly, so a shorter list is refused instead of being filled up with
    // the zeros in `v`.
    if (!parseFloats(a.value(), v, 3, found) || found != 3) {
        report(node, std::string(name) + " must be \"x,y,z\", got \"" + a.value() + "\"");
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool ContentReader::readVector2(const pugi::xml_node& node, const char* name, Vector2& out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return true;
    }
    float v[2] = {0, 0};
    int found = 0;
    if (!parseFloats(a.value(), v, 2, found) || found != 2) {
        report(node, std::string(name) + " must be \"x,y\", got \"" + a.value() + "\"");
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

// Returns a copy that does not depend on the document. A value of spaces alone counts as present.
std::optional<std::string> ContentReader::required(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a || std::string_view(a.value()).empty()) {
        report(node, "<" + std::string(node.name()) + "> without " + name);
        return std::nullopt;
    }
    return std::string(a.value());
}

}  // namespace eng::detail
