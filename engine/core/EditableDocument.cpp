/*
 * Parses a document into a pugixml tree that holds names and values in their written, still
 * escaped form, and writes that tree back with its layout. parse also records what the tree cannot
 * hold: the text around the root element, which childless elements had an end tag, and the blanks
 * before a tag's end, the last two keyed by node address. write joins these again. The editing
 * methods change the tree directly and add or drop blank text nodes, since indentation exists only
 * as such nodes. Text passes through unescape on reading and escape on writing.
 */
#include "engine/core/EditableDocument.h"

#include <cstdint>
#include <cstdlib>

namespace eng {

namespace {

// Values stay as written (entities, line ends, blanks), so that what no tool touched is copied, not
// re-encoded.
constexpr unsigned kKeepAsWritten = pugi::parse_cdata | pugi::parse_comments | pugi::parse_declaration |
                                    pugi::parse_doctype | pugi::parse_pi | pugi::parse_ws_pcdata;

// Empty text counts as blank too, since the search then finds nothing.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The end of the start tag that begins at `from` (inside the tag), past its '>'.
std::size_t endOfStartTag(const std::string& text, std::size_t from) {
    // Holds the quote character that opened the current attribute value, or 0 outside one, so a
    // '>' inside a value does not end the tag: in <a x="1>2"> the second '>' is the one found.
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    // A tag that is never closed ends with the text.
    return text.size();
}

// The lead byte tells the length and the following bytes carry six bits each. 0xE9 gives C3 A9
// (0xE9 >> 6 is 3, the low six bits are 0x29), and 0x20AC gives E2 82 AC.
void appendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Shifts every line start inside `node` by `delta` blanks.
void reindent(pugi::xml_node node, int delta) {
    // Text that holds more than blanks is content and stays as it is; elements are entered so that
    // the whole subtree shifts together.
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata && isBlank(c.value())) {
            std::string text = c.value();
            std::string out;
            for (std::size_t i = 0; i < text.size(); ++i) {
                out += text[i];
                if (text[i] != '\n') {
                    continue;
                }
                // Spaces are what is counted; a tab ends the run and is copied after the new
                // indent.
                std::size_t blanks = 0;
                while (i + 1 + blanks < text.size() && text[i + 1 + blanks] == ' ') {
                    ++blanks;
                }
                // Clamped at zero: a line with 2 blanks shifted by -4 starts at the margin, where
                // the negative number would become a huge size.
                const int wanted = std::max(0, static_cast<int>(blanks) + delta);
                out.append(static_cast<std::size_t>(wanted), ' ');
                // Steps over the old blanks, which the line above has replaced.
                i += blanks;
            }
            c.set_value(out.c_str());
        } else if (c.type() == pugi::node_element) {
            reindent(c, delta);
        }
    }
}

}  // namespace

std::unique_ptr<EditableDocument> EditableDocument::parse(const std::string& file, const std::string& text,
                                                          std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<EditableDocument> doc(new EditableDocument());
    doc->file_ = file;
    doc->text_ = text;
    // Naming UTF-8 keeps pugixml from guessing and converting the encoding, so the offsets it
    // reports are also positions in `text`, which the rest of this method relies on.
    pugi::xml_parse_result result =
        doc->xml_.load_buffer(text.data(), text.size(), kKeepAsWritten, pugi::encoding_utf8);
    if (!result) {
        error = file + ": malformed XML: " + result.description();
        return nullptr;
    }
    pugi::xml_node root = doc->root();
    if (!root) {
        error = file + ": no root element";
        return nullptr;
    }
    // pugixml reports an element's offset at its name, just past the '<', so step back to include
    // that character in the root rather than in the prefix.
    std::size_t start = static_cast<std::size_t>(root.offset_debug());
    while (start > 0 && text[start] != '<') {
        --start;
    }
    doc->prefix_ = text.substr(0, start);
    std::size_t end = endOfStartTag(text, start);
    // A root that closes itself ends with its start tag. For another one the last matching end tag
    // is taken, so that a nested element of the same name does not end it early.
    if (root.first_child() || text[end - 2] != '/') {
        const std::size_t close = text.rfind("</" + std::string(root.name()));
        end = close == std::string::npos ? text.size() : endOfStartTag(text, close);
    }
    doc->suffix_ = text.substr(end);
    // Visits the elements with a stack of its own instead of recursion. The order does not matter,
    // because what is recorded is keyed by node.
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        pugi::xml_node n = pending.back();
        pending.pop_back();
        const std::size_t tagEnd = endOfStartTag(text, static_cast<std::size_t>(n.offset_debug()));
        const bool selfClosed = tagEnd >= 2 && text[tagEnd - 2] == '/';
        // The tree looks the same for <a></a> and <a/>, so the first form has to be remembered for
        // writeNode.
        if (!n.first_child() && !selfClosed) {
            doc->openEmpty_.insert(n.internal_object());
        }
        // Blanks before the tag's end ("<a x=\"1\" />"), which some generated documents write.
        const std::size_t close = tagEnd - (selfClosed ? 2 : 1);
        // Walks back from the '/' or '>' over the blanks. In <a x="1" /> tagEnd is 11 and close is
        // 9, blank stops at 8, and one space is kept.
        std::size_t blank = close;
        while (blank > 0 && std::string_view(" \t\r\n").find(text[blank - 1]) != std::string_view::npos) {
            --blank;
        }
        // A tag without such blanks gets no entry, which tagEndBlank answers with an empty string.
        if (blank < close) {
            doc->tagEndBlanks_[n.internal_object()] = {selfClosed, text.substr(blank, close - blank)};
        }
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_element) {
                pending.push_back(c);
            }
        }
    }
    return doc;
}

std::string EditableDocument::tagEndBlank(pugi::xml_node node, bool selfClosed) const {
    // Only in the form it was written in: a tag that gains children or loses them ends plainly.
    auto found = tagEndBlanks_.find(node.internal_object());
    return found != tagEndBlanks_.end() && found->second.first == selfClosed ? found->second.second
                                                                             : std::string();
}

// The declaration and comments ahead of the root are in the tree as well, but writing starts at
// the root, so they come from prefix_ alone and are not doubled.
std::string EditableDocument::write() const {
    std::string out = prefix_;
    writeNode(root(), out);
    out += suffix_;
    return out;
}

// Appends the node and its subtree. Names and values go out exactly as the tree holds them, so
// whoever stores a value must have escaped it first, as setAttribute does.
void EditableDocument::writeNode(pugi::xml_node node, std::string& out) const {
    switch (node.type()) {
        case pugi::node_element:
            out += '<';
            out += node.name();
            for (pugi::xml_attribute a : node.attributes()) {
                out += ' ';
                out += a.name();
                out += "=\"";
                out += a.value();
                out += '"';
            }
            // A childless element closes itself unless it was written with an end tag; one created
            // by an edit is in no table and so becomes <x/>.
            if (!node.first_child() && !openEmpty_.count(node.internal_object())) {
                out += tagEndBlank(node, true);
                out += "/>";
                return;
            }
            out += tagEndBlank(node, false);
            out += '>';
            if (!node.first_child()) {
                out += "</" + std::string(node.name()) + ">";
                return;
            }
            for (pugi::xml_node c : node.children()) {
                writeNode(c, out);
            }
            out += "</";
            out += node.name();
            out += '>';
            return;
        case pugi::node_pcdata:
            out += node.value();
            return;
        case pugi::node_cdata:
            out += "<![CDATA[";
            out += node.value();
            out += "]]>";
            return;
        case pugi::node_comment:
            out += "<!--";
            out += node.value();
            out += "-->";
            return;
        case pugi::node_pi:
            out += "<?";
            out += node.name();
            // An instruction without content gets no blank after its name.
            if (*node.value()) {
                out += ' ';
                out += node.value();
            }
            out += "?>";
            return;
        // A declaration or doctype can stand only before the root, where prefix_ already covers
        // it.
        default:
            return;
    }
}

// False for a null node, whose type is node_null; that is what lets pathOf climb past the top
// without a check of its own.
bool EditableDocument::isObject(pugi::xml_node node) {
    const std::string_view name = node.name();
    return node.type() == pugi::node_element && (name == "object" || name == "instance");
}

bool EditableDocument::isInstance(pugi::xml_node node) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == "instance";
}

// Looks at direct children only, in document order. The result is a list of its own, so callers
// may insert or move nodes while they hold it.
std::vector<pugi::xml_node> EditableDocument::childObjects(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : parent.children()) {
        if (isObject(c)) {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

// An instance without a name takes its template's, which is named after its file.
std::string objectName(pugi::xml_node object) {
    // The name is compared and shown as text, so "A &amp; B" in the tree becomes "A & B" here.
    if (pugi::xml_attribute name = object.attribute("name")) {
        return EditableDocument::unescape(name.value());
    }
    const std::string path = EditableDocument::unescape(object.attribute("template").value());
    // "props/Tree" gives "Tree". Without a slash rfind returns npos, which plus one wraps to 0, so
    // the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

// Goes down one name per turn: "Island/Trees" looks for "Island" under the root element, then for
// "Trees" under what it found. The first sibling with the name wins, and a missing name makes `at`
// null, which ends the loop.
pugi::xml_node EditableDocument::findObject(std::string_view path) const {
    pugi::xml_node at = root();
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        pugi::xml_node next;
        for (pugi::xml_node c : childObjects(at)) {
            if (objectName(c) == name) {
                next = c;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path leaves `at` on the root element, which is the starting point and not a result.
    return at == root() ? pugi::xml_node() : at;
}

// Builds the path from the object upwards until a parent is no object. Siblings with the same name
// have the same path, for which findObject returns the first.
std::string EditableDocument::pathOf(pugi::xml_node object) {
    std::string path = objectName(object);
    for (pugi::xml_node p = object.parent(); isObject(p); p = p.parent()) {
        path = objectName(p) + "/" + path;
    }
    return path;
}

// A missing attribute and one written empty both read as "", because pugixml gives an empty value
// for a null attribute.
std::string EditableDocument::attribute(pugi::xml_node node, const char* name) {
    return unescape(node.attribute(name).value());
}

// An attribute that exists keeps its place in the tag; a new one goes to the end.
void EditableDocument::setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        a = node.append_attribute(name);
    }
    a.set_value(escape(value).c_str());
}

namespace {

// Returns the first component of that type, or a null node. The null can be handed straight to
// fieldElement, since a null node has no children and the search just finds nothing.
pugi::xml_node componentElement(pugi::xml_node object, const std::string& component) {
    for (pugi::xml_node c : object.children("component")) {
        if (EditableDocument::attribute(c, "type") == component) {
            return c;
        }
    }
    return {};
}

pugi::xml_node fieldElement(pugi::xml_node component, const std::string& field) {
    for (pugi::xml_node f : component.children("field")) {
        if (EditableDocument::attribute(f, "name") == field) {
            return f;
        }
    }
    return {};
}

// An instance's overrides may address objects deeper in its template; an empty path or "." means
// the template's own root, and other paths are passed over.
pugi::xml_node rootOverride(pugi::xml_node instance, const std::string& component, const std::string& field) {
    for (pugi::xml_node s : instance.children("set")) {
        const std::string path = EditableDocument::attribute(s, "path");
        if ((path.empty() || path == ".") && EditableDocument::attribute(s, "component") == component &&
            EditableDocument::attribute(s, "field") == field) {
            return s;
        }
    }
    return {};
}

}  // namespace

// A <field> inside a written component comes before an override, the same preference fieldNode has
// when it writes. The value attribute alone is read, so a field that holds a ref gives an empty
// string.
std::string EditableDocument::field(pugi::xml_node object, const std::string& component,
                                    const std::string& field) const {
    if (pugi::xml_node f = fieldElement(componentElement(object, component), field)) {
        return attribute(f, "value");
    }
    if (isInstance(object)) {
        if (pugi::xml_node s = rootOverride(object, component, field)) {
            return attribute(s, "value");
        }
    }
    return {};
}

// Finds or creates the element but leaves its value to the caller. What it creates already carries
// the name or the path, component and field by which the next lookup finds it.
pugi::xml_node EditableDocument::fieldNode(pugi::xml_node object, const std::string& component,
                                           const std::string& field) {
    if (pugi::xml_node c = componentElement(object, component)) {
        pugi::xml_node f = fieldElement(c, field);
        if (!f) {
            f = c.append_child("field");
            // It has a child now, so the note that it was written open and empty no longer
            // applies.
            openEmpty_.erase(c.internal_object());
            setAttribute(f, "name", field);
        }
        return f;
    }
    // Only a placed template can carry a component its element does not write.
    pugi::xml_node s = rootOverride(object, component, field);
    if (!s) {
        // Overrides come first in an instance, before what it adds.
        pugi::xml_node before;
        // Looks for the first element that is not an override; the new one goes in front of it.
        for (pugi::xml_node c : object.children()) {
            if (c.type() == pugi::node_element && std::string_view(c.name()) != "set") {
                before = c;
                break;
            }
        }
        // With nothing but overrides inside, the new one goes ahead of the final blank, so that
        // the blank still leads to the instance's end tag.
        if (!before && object.last_child().type() == pugi::node_pcdata &&
            isBlank(object.last_child().value())) {
            before = object.last_child();
        }
        s = before ? object.insert_child_before("set", before) : object.append_child("set");
        openEmpty_.erase(object.internal_object());
        lineUp(s);
        // rootOverride accepts this path, so setting the same field again reuses the element.
        setAttribute(s, "path", ".");
        setAttribute(s, "component", component);
        setAttribute(s, "field", field);
    }
    return s;
}

void EditableDocument::setField(pugi::xml_node object, const std::string& component, const std::string& field,
                                const std::string& value, const char* kind) {
    pugi::xml_node f = fieldNode(object, component, field);
    // A field holds either a value or a reference, so the other attribute goes when one is
    // written. The string_view makes this a comparison of text and not of pointers.
    f.remove_attribute(kind == std::string_view("ref") ? "value" : "ref");
    setAttribute(f, kind, value);
}

std::vector<std::string> EditableDocument::listField(pugi::xml_node object, const std::string& component,
                                                     const std::string& field) const {
    pugi::xml_node f = fieldElement(componentElement(object, component), field);
    if (!f && isInstance(object)) {
        f = rootOverride(object, component, field);
    }
    std::vector<std::string> items;
    // With no field found `f` is null and has no children, which gives the empty list.
    for (pugi::xml_node item : f.children("item")) {
        // Chosen for each item by itself, so a list that mixes values and references is read in
        // full.
        items.push_back(attribute(item, item.attribute("ref") ? "ref" : "value"));
    }
    return items;
}

void EditableDocument::setListField(pugi::xml_node object, const std::string& component,
                                    const std::string& field, const std::vector<std::string>& items,
                                    const char* kind) {
    pugi::xml_node f = fieldNode(object, component, field);
    // The items are to be the field's content, so a single value or reference left in the tag is
    // dropped.
    f.remove_attribute("value");
    f.remove_attribute("ref");
    // One a line when the first item stood on a line of its own.
    std::string itemBreak, closingBreak;
    if (pugi::xml_node first = f.first_child();
        first.type() == pugi::node_pcdata && isBlank(first.value()) &&
        std::string_view(first.value()).find('\n') != std::string_view::npos) {
        // Copied before the children are removed, since the text belongs to them. For items at six
        // blanks in a field at four, itemBreak is a newline and six blanks and closingBreak a
        // newline and four.
        itemBreak = first.value();
        closingBreak = f.last_child().type() == pugi::node_pcdata ? f.last_child().value() : "";
    }
    // Clears the blanks and comments among the old items as well as the items.
    while (f.first_child()) {
        f.remove_child(f.first_child());
    }
    for (const std::string& value : items) {
        if (!itemBreak.empty()) {
            f.append_child(pugi::node_pcdata).set_value(itemBreak.c_str());
        }
        setAttribute(f.append_child("item"), kind, value);
    }
    // An empty list gets no closing blank, so the field is left without children.
    if (!items.empty() && !closingBreak.empty()) {
        f.append_child(pugi::node_pcdata).set_value(closingBreak.c_str());
    }
}

void EditableDocument::addComponent(pugi::xml_node object, const std::string& type) {
    pugi::xml_node last;
    pugi::xml_node firstObject;
    // One walk finds both places to insert at: the last component, and the first child object for
    // when there is no component.
    for (pugi::xml_node c : object.children()) {
        if (c.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(c.name()) == "component") {
            last = c;
        } else if (isObject(c) && !firstObject) {
            firstObject = c;
        }
    }
    pugi::xml_node added;
    if (last) {
        // Beside the components it follows, on their line or one of its own as they stand.
        const pugi::xml_node blank = last.previous_sibling();
        added = object.insert_child_after("component", last);
        if (blank.type() == pugi::node_pcdata && isBlank(blank.value()) &&
            std::string_view(blank.value()).find('\n') != std::string_view::npos) {
            // Starts a new line with the indent of the component before it. If that one shares its
            // line, no break is added and the new one follows it directly.
            object.insert_child_before(pugi::node_pcdata, added).set_value(("\n" + indentOf(last)).c_str());
        }
    } else if (firstObject) {
        const pugi::xml_node blank = firstObject.previous_sibling();
        // The new component takes the line the first object stood on, and a copy of the blank
        // before it then gives the object a line again.
        added = object.insert_child_before("component", firstObject);
        if (blank.type() == pugi::node_pcdata && isBlank(blank.value())) {
            const std::string indent = blank.value();
            object.insert_child_before(pugi::node_pcdata, firstObject).set_value(indent.c_str());
        }
    } else {
        added = object.append_child("component");
        openEmpty_.erase(object.internal_object());
        lineUp(added);
    }
    setAttribute(added, "type", type);
}

// The indent is what follows the last newline in the blank before the node: a blank line and then
// four spaces gives the four spaces. It is empty when the node shares its line with what precedes
// it.
std::string EditableDocument::indentOf(pugi::xml_node node) const {
    pugi::xml_node before = node.previous_sibling();
    if (before.type() != pugi::node_pcdata || !isBlank(before.value())) {
        return "";
    }
    const std::string text = before.value();
    const std::size_t line = text.rfind('\n');
    return line == std::string::npos ? "" : text.substr(line + 1);
}

// The indent of children of `parent`: their own when they have any, else two blanks past the parent's.
std::string EditableDocument::childIndent(pugi::xml_node parent) const {
    for (pugi::xml_node c : parent.children()) {
        if (c.type() == pugi::node_element && c.previous_sibling().type() == pugi::node_pcdata) {
            return indentOf(c);
        }
    }
    return parent == root() ? "  " : indentOf(parent) + "  ";
}

// Gives `node`, just inserted among its parent's children, a line of its own.
void EditableDocument::lineUp(pugi::xml_node node) {
    // The node must already be in its place, since its parent and next sibling decide which blanks
    // are needed.
    pugi::xml_node parent = node.parent();
    const std::string indent = childIndent(parent);
    parent.insert_child_before(pugi::node_pcdata, node).set_value(("\n" + indent).c_str());
    // As the last child it would have the parent's end tag on its own line; this blank puts that
    // tag on the next one, at the parent's indent.
    if (!node.next_sibling()) {
        parent.append_child(pugi::node_pcdata).set_value(("\n" + indentOf(parent)).c_str());
    }
}

// Inserts a new last object of `parent`: after its last object, else before the blank that closes it.
pugi::xml_node EditableDocument::insertLast(pugi::xml_node parent, const char* kind, pugi::xml_node moved) {
    const std::vector<pugi::xml_node> siblings = childObjects(parent);
    pugi::xml_node tail = parent.last_child();
    pugi::xml_node added;
    // With `moved` null a new element of `kind` is made, otherwise `kind` is not used. pugixml
    // moves the node itself and does not copy it, so handles to it and the tables keyed by its
    // address still hold.
    if (!siblings.empty()) {
        added = moved ? parent.insert_move_after(moved, siblings.back())
                      : parent.insert_child_after(kind, siblings.back());
    } else if (tail.type() == pugi::node_pcdata && isBlank(tail.value())) {
        added = moved ? parent.insert_move_before(moved, tail) : parent.insert_child_before(kind, tail);
    } else {
        added = moved ? parent.append_move(moved) : parent.append_child(kind);
    }
    openEmpty_.erase(parent.internal_object());
    lineUp(added);
    return added;
}

void EditableDocument::remove(pugi::xml_node object) {
    pugi::xml_node parent = object.parent();
    pugi::xml_node before = object.previous_sibling();
    // Takes the blank in front and leaves the one behind, which leads to the next sibling or to
    // the parent's end tag.
    if (before.type() == pugi::node_pcdata && isBlank(before.value())) {
        parent.remove_child(before);
    }
    parent.remove_child(object);
}

void EditableDocument::move(pugi::xml_node object, pugi::xml_node parent) {
    // Read first, because the blank that holds the indent is removed below.
    const int oldIndent = static_cast<int>(indentOf(object).size());
    pugi::xml_node blank = object.previous_sibling();
    if (blank.type() == pugi::node_pcdata && isBlank(blank.value())) {
        object.parent().remove_child(blank);
    }
    pugi::xml_node moved = insertLast(parent, nullptr, object);
    // The object's own line is already placed; this shifts the lines inside it. From an indent of
    // 2 to one of 6 the difference is 4, so a child at 4 goes to 8.
    reindent(moved, static_cast<int>(indentOf(moved).size()) - oldIndent);
}

void EditableDocument::moveFirst(pugi::xml_node object) {
    pugi::xml_node parent = object.parent();
    const std::vector<pugi::xml_node> siblings = childObjects(parent);
    if (siblings.empty() || siblings.front() == object) {
        return;
    }
    pugi::xml_node first = siblings.front();
    pugi::xml_node blank = object.previous_sibling();
    if (blank.type() == pugi::node_pcdata && isBlank(blank.value())) {
        parent.remove_child(blank);
    }
    // The object takes over the blank that led to the old first one, which then needs a break of
    // its own. Both are siblings at the same depth, so nothing inside has to be shifted.
    pugi::xml_node moved = parent.insert_move_before(object, first);
    parent.insert_child_after(pugi::node_pcdata, moved).set_value(("\n" + indentOf(moved)).c_str());
}

// The null node makes insertLast create an element; it has no attributes yet, so the caller gives
// it a name or template.
pugi::xml_node EditableDocument::append(pugi::xml_node parent, const char* kind) {
    return insertLast(parent, kind, {});
}

// Line ends and tabs become character references because an XML reader turns raw ones in an
// attribute into spaces. The apostrophe can stay, as writeNode puts values in double quotes.
std::string EditableDocument::escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". This makes it undo escape exactly.
std::string EditableDocument::unescape(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // An '&' with no ';' after it is kept as plain text.
        const std::size_t semi = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
        if (semi == std::string_view::npos) {
            out += raw[i];
            continue;
        }
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            // "&#x41;" leaves the digits 41, read in base 16 as 65, an 'A'; "&#10;" leaves 10,
            // read in base 10, a newline.
            const bool hex = name[1] == 'x';
            const std::string digits(name.substr(hex ? 2 : 1));
            appendUtf8(static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10)), out);
        } else {
            // For an unknown entity the '&' alone is copied, and the loop then copies the rest of
            // it as ordinary text.
            out += raw[i];
            continue;
        }
        i = semi;
    }
    return out;
}

}  // namespace eng
