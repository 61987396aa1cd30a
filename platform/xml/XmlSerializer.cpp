#include "platform/xml/XmlSerializer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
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

// Collects the saved text. pugixml writes a carriage return in element text as it is, and every XML
// reader turns it into a line feed, so "a\rb" would come back as "a\nb" (and two such dictionary keys
// as one). Written as a reference, as pugixml already does in attribute values, it reads back the
// same. Our writer emits no comment, CDATA or instruction, so a raw one can only be text.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& out) : out_(out) {}

    void write(const void* data, std::size_t size) override {
        std::string_view chunk(static_cast<const char*>(data), size);
        for (std::size_t at = chunk.find('\r'); at != std::string_view::npos; at = chunk.find('\r')) {
            out_.append(chunk.substr(0, at)).append("&#13;");
            chunk.remove_prefix(at + 1);
        }
        out_.append(chunk);
    }

private:
    std::string& out_;
};

// What saveDocument learns from the tree before writing it.
struct WriteCheck {
    std::optional<std::string> fault;  // why the record cannot be written
    bool unusual = false;              // something the walk does not vouch for: check the text itself
};

bool isAsciiNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isAsciiNameChar(unsigned char c) {
    return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

enum class NameForm { Name, NotName, BeyondAscii };

// Names come from record mappings and are plain ASCII; letters beyond ASCII are left to the full check.
// The name's form, and its length in `length` when it is a plain name.
NameForm nameForm(const char* name, std::size_t& length) {
    if (*name == '\0') {
        return NameForm::NotName;
    }
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {
            return NameForm::BeyondAscii;
        }
        if (!(i == 0 ? isAsciiNameStart(c) : isAsciiNameChar(c))) {
            return NameForm::NotName;
        }
    }
    length = i;
    return NameForm::Name;
}

std::string quotedName(std::string_view name) {
    return "\"" + eng::printableText(name) + "\"";
}

// "items/stack[3]/info": the element's path from the root, with its place among same-named siblings.
std::string pathOf(pugi::xml_node node) {
    std::vector<std::string> parts;
    for (; node.type() == pugi::node_element; node = node.parent()) {
        std::string part = node.name();
        int index = 0;
        int same = 0;
        for (pugi::xml_node sibling : node.parent().children(node.name())) {
            if (sibling == node) {
                index = same;
            }
            ++same;
        }
        if (same > 1) {
            part += "[" + std::to_string(index) + "]";
        }
        parts.push_back(std::move(part));
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        path += (path.empty() ? "" : "/") + *it;
    }
    return path.empty() ? "the document" : path;
}

std::optional<std::string> unholdable(const char* value) {
    // Nearly every text is printable ASCII: scanned as it is, without measuring it first.
    for (const char* p = value;; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\0') {
            return std::nullopt;
        }
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            break;
        }
    }
    const std::string_view text(value);
    std::optional<std::size_t> at = eng::firstCharXmlCannotHold(text);
    if (!at) {
        return std::nullopt;
    }
    char what[48];
    if (std::optional<eng::Utf8Char> c = eng::decodeUtf8(text.substr(*at))) {
        std::snprintf(what, sizeof what, "U+%04X", static_cast<unsigned>(c->code));
    } else {
        std::snprintf(what, sizeof what, "byte 0x%02X (not UTF-8)", static_cast<unsigned char>(text[*at]));
    }
    return std::string(" holds ") + what + " at byte " + std::to_string(*at) + ", which XML cannot carry";
}

// pugixml keeps texts as C strings: a NUL would end the text there and lose the rest unnoticed.
void refuseNul(std::string_view text, const pugi::xml_node& element, std::string_view attribute) {
    const std::size_t at = text.find('\0');
    if (at != std::string_view::npos) {
        throw XmlWriteError("XML: cannot write the record: " + pathOf(element) +
                            (attribute.empty() ? "" : "/@" + std::string(attribute)) +
                            " holds U+0000 at byte " + std::to_string(at) + ", which XML cannot carry");
    }
}

void checkElement(const pugi::xml_node& element, int depth, WriteCheck& check) {
    if (depth > eng::kXmlDepthLimit) {
        check.fault =
            pathOf(element) + " nests deeper than " + std::to_string(eng::kXmlDepthLimit) + " levels";
        return;
    }
    std::size_t length = 0;
    const NameForm form = nameForm(element.name(), length);
    if (form == NameForm::NotName) {
        check.fault = pathOf(element.parent()) + " would hold an element named " +
                      quotedName(element.name()) + ", which is not an XML name";
        return;
    }
    check.unusual |= form == NameForm::BeyondAscii;
    // The names seen so far, to find a repeated one without comparing every pair of texts.
    constexpr std::size_t kKept = 32;
    std::string_view seen[kKept];
    std::size_t count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++count) {
        const char* name = a.name();
        const NameForm attributeForm = nameForm(name, length);
        if (attributeForm == NameForm::NotName) {
            check.fault = pathOf(element) + " would hold an attribute named " + quotedName(name) +
                          ", which is not an XML name";
            return;
        }
        check.unusual |= attributeForm == NameForm::BeyondAscii;
        bool repeated = false;
        if (attributeForm == NameForm::Name && count < kKept) {
            seen[count] = std::string_view(name, length);
            repeated = std::find(seen, seen + count, seen[count]) != seen + count;
        } else {
            for (pugi::xml_attribute b = element.first_attribute(); b != a && !repeated;
                 b = b.next_attribute()) {
                repeated = std::strcmp(name, b.name()) == 0;
            }
        }
        if (repeated) {
            check.fault = pathOf(element) + " would hold the attribute " + quotedName(name) + " twice";
            return;
        }
        if (std::optional<std::string> why = unholdable(a.value())) {
            check.fault = pathOf(element) + "/@" + std::string(name) + *why;
            return;
        }
    }
}

// One pass over the tree for what pugixml writes without complaint but no reader takes back: texts
// XML cannot carry, names that are not names, repeated attributes, and nesting past the limit.
// Escaping and structure are pugixml's own, so a tree that passes is written well formed.
// `outer` counts the levels above the document's top element in the whole record.
WriteCheck checkWritable(const pugi::xml_document& doc, int outer = 0) {
    WriteCheck check;
    int elementsAtTop = 0;
    int depth = 1 + outer;
    pugi::xml_node node = doc.first_child();
    while (node && !check.fault) {
        switch (node.type()) {
            case pugi::node_element:
                elementsAtTop += depth == 1 + outer;
                checkElement(node, depth, check);
                break;
            case pugi::node_pcdata:
                if (std::optional<std::string> why = unholdable(node.value())) {
                    check.fault = pathOf(node.parent()) + *why;
                }
                check.unusual |= depth == 1 + outer;
                break;
            case pugi::node_declaration:
                check.unusual |= node != doc.first_child();
                break;
            default:
                check.unusual = true;
                break;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node.type() != pugi::node_document && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        node = node.type() == pugi::node_document ? pugi::xml_node() : node.next_sibling();
    }
    check.unusual |= elementsAtTop != 1;
    return check;
}

}  // namespace

namespace detail {

namespace {

// Appends the text with what XML escapes escaped, as pugixml writes it; bails at what the tree
// writer's check would look at more closely. `attribute` also escapes quotes and line ends.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    bool beyondAscii = false;
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (c) {
            case '&': escape = "&amp;"; break;
            case '<': escape = "&lt;"; break;
            case '>': escape = attribute ? nullptr : "&gt;"; break;
            case '"': escape = attribute ? "&quot;" : nullptr; break;
            case '\t': escape = attribute ? "&#09;" : nullptr; break;
            case '\n': escape = attribute ? "&#10;" : nullptr; break;
            case '\r': escape = "&#13;"; break;
            default:
                if (c < 0x20) {
                    throw XmlTextBail{};
                }
                beyondAscii |= c >= 0x80;
                break;
        }
        if (escape) {
            out.append(text.substr(plain, i - plain)).append(escape);
            plain = i + 1;
        }
    }
    out.append(text.substr(plain));
    if (beyondAscii && eng::firstCharXmlCannotHold(text)) {
        throw XmlTextBail{};
    }
}

void requirePlainName(std::string_view name) {
    if (name.empty() || !isAsciiNameStart(static_cast<unsigned char>(name[0]))) {
        throw XmlTextBail{};
    }
    for (char c : name) {
        if (!isAsciiNameChar(static_cast<unsigned char>(c))) {
            throw XmlTextBail{};
        }
    }
}

}  // namespace

void XmlTextOut::begin(std::string_view root) {
    out_.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    open(root);
    attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    attribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
}

void XmlTextOut::indent(std::size_t depth) {
    out_.append(2 * depth, ' ');
}

void XmlTextOut::endStartTag(Open& element) {
    if (element.startTag) {
        out_.push_back('>');
        element.startTag = false;
        attributes_.clear();
    }
}

void XmlTextOut::open(std::string_view name) {
    requirePlainName(name);
    if (open_.size() + 1 > static_cast<std::size_t>(eng::kXmlDepthLimit)) {
        throw XmlTextBail{};
    }
    if (!open_.empty()) {
        Open& parent = open_.back();
        if (parent.hasText || parent.written) {
            throw XmlTextBail{};
        }
        if (parent.startTag) {
            endStartTag(parent);
            out_.push_back('\n');
        }
        parent.hasChildren = true;
    }
    open_.push_back(Open{name, out_.size()});
    indent(open_.size() - 1);
    out_.push_back('<');
    out_.append(name);
}

void XmlTextOut::attribute(std::string_view name, std::string_view value) {
    if (open_.empty() || !open_.back().startTag || open_.back().written) {
        throw XmlTextBail{};
    }
    requirePlainName(name);
    for (const auto& [seen, _] : attributes_) {
        if (seen == name) {
            throw XmlTextBail{};
        }
    }
    attributes_.emplace_back(name, value);
    out_.push_back(' ');
    out_.append(name);
    out_.append("=\"");
    appendEscaped(out_, value, true);
    out_.push_back('"');
}

void XmlTextOut::text(std::string_view value) {
    // An empty text leaves the element empty, as setText does.
    if (value.empty()) {
        return;
    }
    if (open_.empty() || open_.back().hasText || open_.back().hasChildren || open_.back().written) {
        throw XmlTextBail{};
    }
    Open& element = open_.back();
    endStartTag(element);
    element.hasText = true;
    appendEscaped(out_, value, false);
}

void XmlTextOut::close() {
    if (open_.empty()) {
        throw XmlTextBail{};
    }
    Open& element = open_.back();
    if (element.written) {
        // The tree wrote it whole.
    } else if (element.startTag) {
        out_.append(" />\n");
        attributes_.clear();
    } else {
        if (element.hasChildren) {
            indent(open_.size() - 1);
        }
        out_.append("</").append(element.name).append(">\n");
    }
    open_.pop_back();
}

void XmlTextOut::end() {
    close();
    if (!open_.empty()) {
        throw XmlTextBail{};
    }
}

void XmlTextOut::throughTree(const std::function<void(pugi::xml_node&)>& fill) {
    if (open_.empty() || !open_.back().startTag || open_.back().written) {
        throw XmlTextBail{};
    }
    Open& element = open_.back();
    const std::size_t depth = open_.size() - 1;
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child(std::string(element.name).c_str());
    for (const auto& [name, value] : attributes_) {
        node.append_attribute(std::string(name).c_str()).set_value(value.c_str());
    }
    try {
        fill(node);
    } catch (const XmlWriteError&) {
        throw XmlTextBail{};  // the tree writer names the fault by its place in the whole record
    }
    WriteCheck check = checkWritable(doc, static_cast<int>(depth));
    if (check.fault || check.unusual) {
        throw XmlTextBail{};
    }
    out_.resize(element.start);
    TextWriter writer(out_);
    node.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8, static_cast<unsigned>(depth));
    attributes_.clear();
    element.startTag = false;
    element.written = true;
}

}  // namespace detail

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

bool XmlDocument::load(std::string_view text, std::string source, std::string& error, XmlSource from) {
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
    if (from == XmlSource::Outside) {
        if (auto fault = eng::checkXml(text_)) {
            doc_.reset();
            error = at + std::to_string(fault->line) + ": " + fault->what;
            return false;
        }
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

void setText(pugi::xml_node& element, std::string_view text) {
    // An empty text leaves the element empty (<name />) rather than holding an empty text node.
    if (!text.empty()) {
        refuseNul(text, element, {});
        element.text().set(text.data(), text.size());
    }
}

void appendAttribute(pugi::xml_node& element, const std::string& name, std::string_view text) {
    refuseNul(text, element, name);
    element.append_attribute(name.c_str()).set_value(text.data(), text.size());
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
    WriteCheck check = checkWritable(doc);
    if (check.fault) {
        throw XmlWriteError("XML: cannot write the record: " + *check.fault);
    }
    std::string text;
    TextWriter writer(text);
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    if (check.unusual) {
        if (auto fault = eng::checkXml(text)) {
            throw XmlWriteError("XML: cannot write the record: line " + std::to_string(fault->line) + ": " +
                                fault->what);
        }
    }
    return text;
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
