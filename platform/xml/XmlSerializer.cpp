#include "platform/xml/XmlSerializer.h"

#include <algorithm>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/XmlCheck.h"

namespace plat {

namespace {

// Loaded documents, so that an error deep inside a record can name the line of its node.
struct LiveDocuments {
    std::mutex mutex;
    std::vector<const XmlDocument*> documents;
};

LiveDocuments& liveDocuments() {
    static LiveDocuments live;
    return live;
}

}  // namespace

XmlDocument::XmlDocument() {
    LiveDocuments& live = liveDocuments();
    std::lock_guard lock(live.mutex);
    live.documents.push_back(this);
}

XmlDocument::~XmlDocument() {
    LiveDocuments& live = liveDocuments();
    std::lock_guard lock(live.mutex);
    live.documents.erase(std::remove(live.documents.begin(), live.documents.end(), this),
                         live.documents.end());
}

bool XmlDocument::load(std::string_view text, std::string source, std::string& error) {
    text_ = std::string(text);
    source_ = std::move(source);
    pugi::xml_parse_result result =
        doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    std::string at = source_.empty() ? "line " : source_ + ":";
    if (!result) {
        error = at + std::to_string(lineAt(result.offset)) + ": malformed XML: " + result.description();
        return false;
    }
    if (!doc_.document_element()) {
        error = at + "1: no root element";
        return false;
    }
    // pugixml's own message comes first where it finds the fault; the strict check then refuses what
    // it lets through, so that a damaged copy never reads as a different good record.
    if (auto fault = eng::checkXml(text_)) {
        doc_.reset();
        error = at + std::to_string(fault->line) + ": " + fault->what;
        return false;
    }
    return true;
}

int XmlDocument::lineAt(std::ptrdiff_t offset) const {
    if (offset < 0) {
        return 0;
    }
    std::size_t end = std::min(static_cast<std::size_t>(offset), text_.size());
    return 1 + static_cast<int>(
                   std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::string XmlDocument::where(const pugi::xml_node& node) {
    if (!node) {
        return {};
    }
    pugi::xml_node root = node.root();
    LiveDocuments& live = liveDocuments();
    std::lock_guard lock(live.mutex);
    for (const XmlDocument* doc : live.documents) {
        if (doc->doc_ == root) {
            std::ptrdiff_t offset = node.offset_debug();
            if (offset < 0) {
                return {};
            }
            std::string line = std::to_string(doc->lineAt(offset));
            return doc->source_.empty() ? "line " + line + ": " : doc->source_ + ":" + line + ": ";
        }
    }
    return {};
}

namespace detail {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string elementError(const pugi::xml_node& element, std::string_view message) {
    return XmlDocument::where(element) + "element <" + element.name() + ">: " + std::string(message);
}

std::string attributeError(const pugi::xml_node& owner, std::string_view attribute,
                           std::string_view message) {
    return XmlDocument::where(owner) + "attribute " + quoted(attribute) + " of <" + owner.name() +
           ">: " + std::string(message);
}

std::string capitalised(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

bool isNil(const pugi::xml_node& element) {
    pugi::xml_attribute nil = element.attribute("xsi:nil");
    return nil && parseBool(nil.value()).value_or(false);
}

void setNil(pugi::xml_node& element) {
    element.append_attribute("xsi:nil").set_value("true");
}

void setText(pugi::xml_node& element, const std::string& text) {
    // An empty text leaves the element empty (<name />) rather than holding an empty text node.
    if (!text.empty()) {
        element.text().set(text.c_str());
    }
}

pugi::xml_node beginDocument(pugi::xml_document& doc, std::string_view root) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");
    pugi::xml_node node = doc.append_child(std::string(root).c_str());
    node.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    node.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
    return node;
}

std::string saveDocument(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string text = out.str();
    // pugixml writes a carriage return in element text as it is, and every XML reader turns it into a
    // line feed, so "a\rb" would come back as "a\nb" (and two such dictionary keys as one). Written as
    // a reference, as pugixml already does in attribute values, it reads back the same. Our writer
    // emits no comment, CDATA or instruction, so a raw one can only be text.
    std::size_t at = text.find('\r');
    if (at == std::string::npos) {
        return text;
    }
    std::string escaped;
    escaped.reserve(text.size() + 16);
    std::size_t from = 0;
    for (; at != std::string::npos; from = at + 1, at = text.find('\r', from)) {
        escaped.append(text, from, at - from).append("&#13;");
    }
    escaped.append(text, from);
    return escaped;
}

void warnUnnamedEnum(std::string_view type, long long value) {
    eng::Log::warning("XML: " + std::string(type) + " value " + std::to_string(value) +
                      " has no name; the record will not read back");
}

void warnUnregistered(const char* typeName) {
    eng::Log::warning(std::string("XML: type ") + typeName +
                      " is not registered with XmlPolymorphic; written without xsi:type");
}

}  // namespace detail

}  // namespace plat
