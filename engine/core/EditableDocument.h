#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

// A scene or template document kept as it was written, comments and layout included, so that a tool
// can change a few objects and write the rest back byte for byte. Objects are the <object> and
// <instance> elements; their paths are names from a top-level object down ("Island/Trees/Tree_01").
class EditableDocument {
public:
    // Null on malformed XML, with `error` set to "file: message".
    static std::unique_ptr<EditableDocument> parse(const std::string& file, const std::string& text,
                                                   std::string& error);

    std::string write() const;
    const std::string& file() const { return file_; }

    pugi::xml_node root() const { return xml_.document_element(); }
    // Null when no object has that path.
    pugi::xml_node findObject(std::string_view path) const;
    static std::vector<pugi::xml_node> childObjects(pugi::xml_node parent);
    static bool isObject(pugi::xml_node node);
    static bool isInstance(pugi::xml_node node);
    // The path findObject takes for this object.
    static std::string pathOf(pugi::xml_node object);

    // Attribute values are read and written as text, unescaped.
    static std::string attribute(pugi::xml_node node, const char* name);
    void setAttribute(pugi::xml_node node, const char* name, const std::string& value);
    // A component's field on an object, or on a placed template's root through an override. Empty when
    // the document does not write it.
    std::string field(pugi::xml_node object, const std::string& component, const std::string& field) const;
    // `kind` is the attribute the value goes in: "value", or "ref" for an object reference.
    void setField(pugi::xml_node object, const std::string& component, const std::string& field,
                  const std::string& value, const char* kind = "value");

    // A list field's items (<field name="..."><item value="..."/>...</field>), each its value or its
    // ref, as text; empty when the document writes no items for it.
    std::vector<std::string> listField(pugi::xml_node object, const std::string& component,
                                       const std::string& field) const;
    // Writes the field as these items, each in a `kind` attribute, in place of what it held; items
    // written one a line stay one a line.
    void setListField(pugi::xml_node object, const std::string& component, const std::string& field,
                      const std::vector<std::string>& items, const char* kind = "value");
    // A new <component type="..."/> after the object's last component, before its child objects.
    void addComponent(pugi::xml_node object, const std::string& type);

    // Removes the object with the blank line space in front of it.
    void remove(pugi::xml_node object);
    // Moves the object to the end of `parent`'s objects (the document's root for a top-level one),
    // indented for its new depth.
    void move(pugi::xml_node object, pugi::xml_node parent);
    // Makes the object the first of its parent's children.
    void moveFirst(pugi::xml_node object);
    // A new element of `kind` ("object" or "instance") after the last child object of `parent`.
    pugi::xml_node append(pugi::xml_node parent, const char* kind);

    static std::string escape(std::string_view text);
    static std::string unescape(std::string_view raw);

private:
    EditableDocument() = default;
    void writeNode(pugi::xml_node node, std::string& out) const;
    std::string indentOf(pugi::xml_node node) const;
    std::string tagEndBlank(pugi::xml_node node, bool selfClosed) const;
    std::string childIndent(pugi::xml_node parent) const;
    void lineUp(pugi::xml_node node);
    // The element a field of `object` is written in: its <field>, or on an instance its root's <set>
    // override; made when missing.
    pugi::xml_node fieldNode(pugi::xml_node object, const std::string& component, const std::string& field);
    pugi::xml_node insertLast(pugi::xml_node parent, const char* kind, pugi::xml_node moved);

    std::string file_;
    std::string text_;  // the buffer the document's values point into
    pugi::xml_document xml_;
    std::string prefix_;  // declaration, comments and blanks before the root element, as written
    std::string suffix_;  // what follows the root element
    std::unordered_set<const pugi::xml_node_struct*> openEmpty_;  // written <a></a>, not <a/>
    // Blanks before a start tag's end, and whether that tag closed itself.
    std::unordered_map<const pugi::xml_node_struct*, std::pair<bool, std::string>> tagEndBlanks_;
};

}  // namespace eng
